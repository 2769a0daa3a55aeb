#pragma once
// What the payment screen ("Fechando cupom fiscal") does, without a screen: its four payment
// lines, the acceptance of each form and value, the amount to receive, the change, the keys, the
// automatic filling, the discount at closing and the confirmation that registers the lines on
// the fiscal printer. TfrmVendas_Pgto shows it and forwards its events here; tests drive it as
// the operator would.
//
// The focus is part of the rules (leaving a value field validates it, entering one proposes the
// rest): focalize() moves it as a click or Tab would, running the exit handler of the field left
// and the enter handler of the field reached; a handler that moves the focus itself wins, as in
// the form.
#include "common/bloqueio_teclado.h"
#include "payment/pagamento.h"
#include "data/records/layouts_formas_pagamento.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

// A form kept for the handheld terminals (unless the document was paid on one).
bool FormaReservadaPOS(const RegFormaPagamento& f, bool documentoQuitadoPOS);
// The form may be taken here: not refused on this terminal, not kept for the handheld terminals,
// and, when kept for the register's responsible, confirmed by his password. avisar: say why not.
bool ValideFormaPgReservada(const RegFormaPagamento& f, bool avisar, bool documentoQuitadoPOS,
                            const QString& responsavelCodigo);

class TelaPagamento {
public:
    // A row of the payment-form list beside the lines: what the operator may type in a form field.
    struct FormaListada {
        QString descricao;
        QString codigo;  // identification code, 3 digits
        int32_t indice = 0;
    };

    enum class Campo {
        Nenhum,
        Forma1, Forma2, Forma3, Forma4,
        Valor1, Valor2, Valor3, Valor4,
        CodVendedor, InformacaoComplementar, NumeroSerieD, ModeloComprovante,
        btnOk,
    };
    static Campo forma(int linha) { return Campo(int(Campo::Forma1) + linha - 1); }
    static Campo valor(int linha) { return Campo(int(Campo::Valor1) + linha - 1); }

    static constexpr int CorFoco = 4227327;
    static constexpr int MaximoForma = 16, MaximoValor = 12, MaximoVendedor = 3, MaximoInformacao = 80,
                         MaximoSerieD = 6;
    static inline const Valor LimiteTroco = Valor::deInteiro(10000);

    explicit TelaPagamento(ContextoPagamento& contexto);
    // A screen dropped before it closed (a check refused it, an error left it) gives the keyboard
    // back: a pre-defined form blocks it as the screen shows.
    ~TelaPagamento();
    TelaPagamento(const TelaPagamento&) = delete;
    TelaPagamento& operator=(const TelaPagamento&) = delete;

    // --- Showing and the timers ---
    // The showing steps; arms the automatic-filling timers the sale asks for.
    void FormShow();
    bool timerFechamentoAutomaticoDinheiro() const { return timerDinheiro_; }
    bool timerFormaPGPreDefinida() const { return timerPreDefinida_; }
    bool timerPagamentoViaVALE() const { return timerVale_; }
    void Timer_FechamentoAutomaticoDinheiroTimer();
    void Timer_FormaPGPreDefinidaTimer();
    void Timer_PagamentoViaVALETimer();

    // --- The operator ---
    // Text typed into a field (under its rules: capitals and 16 characters in the form fields,
    // 12 in the values, digits only in the série D number).
    void digite(Campo campo, const QString& texto);
    void focalize(Campo campo);
    // Enter in the field that has the focus.
    void Enter();
    // A key of the form (Qt key code); false when the screen ignores it.
    bool FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier);
    // "-" in the first payment-form field: the discount at closing.
    void DescontoFechamento();
    void btnOkClick();
    void btnCancelClick();

    // --- What the screen shows ---
    QString texto(Campo campo) const;
    QString dica(int linha) const { return linhas_[size_t(linha - 1)].dica; }
    QString rotuloData(int linha) const { return linhas_[size_t(linha - 1)].rotuloData; }
    bool dataVisivel(int linha) const { return linhas_[size_t(linha - 1)].dataVisivel; }
    bool linhaVisivel(int linha) const { return linha <= quantidadeFormas_; }
    bool somenteLeitura(Campo campo) const;
    bool textoSelecionado(Campo campo) const { return selecionado_ == campo; }
    Campo foco() const { return foco_; }
    QString Total() const;
    QString TotalGeral_Cupom() const;
    QString DescAcres() const;
    QString L_DescAcres() const { return rotuloDescAcres_; }
    QString Pago() const;
    QString Troco() const;
    QString cTroco() const { return rotuloTroco_; }
    QString VendedorNome() const { return vendedorNome_; }
    QString Caption() const { return caption_; }
    bool serieDVisivel() const { return serieDVisivel_; }
    bool modeloComprovanteVisivel() const { return modeloVisivel_; }
    bool identificacaoConsumidorVisivel() const { return consumidorVisivel_; }
    bool btnOkHabilitado() const { return btnOk_; }
    bool btnCancelHabilitado() const { return btnCancel_; }
    bool tecladoBloqueado() const { return bloqueio_.has_value(); }
    QString status() const { return status_; }
    // The payment forms the operator may choose, in file order (built when the screen is shown).
    const QList<FormaListada>& formasListadas() const { return formasListadas_; }

    // --- The state of the lines ---
    int32_t FormaPg(int linha) const { return linhas_[size_t(linha - 1)].dados.formaPg; }
    const LinhaPagamento& linha(int n) const { return linhas_[size_t(n - 1)].dados; }
    Valor SomeValores() const;
    Valor valorTotal() const { return total_; }
    bool NaoPermiteTroco() const { return naoPermiteTroco_; }
    bool TemLinhaTEF() const { return temLinhaTEF_; }

    // --- The end ---
    bool fechada() const { return fechada_; }
    const ResultadoPagamento& resultado() const { return resultado_; }

    // The special prices of the payment forms: the difference for a form paying parte of total,
    // and for a line paid after pagoAntes (its part never above what is left of the total).
    // perguntado: the table's password was asked already in this computation (or must not be).
    Valor PrecoEspecialFormaPg(int32_t forma, bool& perguntado, Valor total, Valor parte);
    Valor AjustePrecoEspecialLinha(int32_t forma, bool& perguntado, Valor pagoAntes, Valor parte, Valor total);
    Valor ajustePrecoEspecial() const { return ajustePrecoEspecial_; }

    // The discount at closing (also the limited discount dialog reads it).
    Valor TotalItensSemDesconto() const;
    bool RateieDescontoFechamento(Valor desconto);

private:
    struct Linha {
        QString textoForma, dica, textoValor, rotuloData;
        bool valorModificado = false;
        bool formaSomenteLeitura = false, valorSomenteLeitura = false;
        bool dataVisivel = false;
        LinhaPagamento dados;
    };
    Linha& l(int n) { return linhas_[size_t(n - 1)]; }
    const Linha& l(int n) const { return linhas_[size_t(n - 1)]; }
    static int linhaDe(Campo campo);
    static bool ehForma(Campo c) { return c >= Campo::Forma1 && c <= Campo::Forma4; }
    static bool ehValor(Campo c) { return c >= Campo::Valor1 && c <= Campo::Valor4; }

    // Handlers of the form.
    void entre(Campo campo);
    void saia(Campo campo);
    void FormaEnter(int linha);
    void FormaKeyEnter(int linha);
    void ValorEnter(int linha);
    void ValorExit(int linha);
    void CodVendedorExit();
    void Esc();
    void selecione(Campo campo) { selecionado_ = campo; }
    void preenchaLinha(int linha, const QString& codigo, const QString& valor);
    void desbloqueie();

    // Rules of the lines.
    bool aceiteCodigo(int linha, const QString& texto);
    void aceiteEscolha(int linha);
    void aceite(int linha, const RegFormaPagamento& f);
    bool regrasCliente(int linha, const RegFormaPagamento& f);
    bool linhaTEFRecusada(const RegFormaPagamento& f);
    bool formaTEF(const RegFormaPagamento& f) const;
    bool ValideFormaPgReservada(const RegFormaPagamento& f, bool avisar);
    bool reservadaPOS(const RegFormaPagamento& f) const;
    void monteListaFormas();
    void ConfiraLinhaTEF();
    QList<int32_t> CodigosFormasEscolhidas() const;
    void AtualizeTroco();
    void Reinicie();
    // The lines 1 to ultima priced again, the last taking the rest of the total.
    void recalculePrecoEspecial(int ultima, bool estimativa);
    void restaureVendedor();
    void definaTotal(Valor total);
    Valor subTotalTela() const;
    void apliqueDescontoFormas();
    void removaDescontoFormas();
    void adicioneListaFiscal(int linha);
    // A line of the cashback form is redeemed at the partner at once; false when it was not (the
    // line is cleared for another form).
    bool pagueCashback(int linha, Valor valor);
    // The change the lines give (0 while an amount is missing).
    Valor troco() const;

    // The confirmation (tela_pagamento_confirmacao.cpp).
    bool ValidePagamento();
    bool ValidePagamentoVale(int vales, bool outras);
    // Every cheque line carries its cheque's record; false after the refusal.
    bool chequesRegistrados();
    bool ModalidadePagamentoCompativel();
    bool subTotalConfere();
    void OrdeneLinhasTEF();
    bool transacoesCartao();
    bool AjusteFormaPeloCartao(int linha, const QString& dadosCartao, const QString& arquivoControle);
    bool valeFrota();
    // The station's own card through its outside program, and the distributor's card of a sale
    // paid by the customer voucher; false when the payment was given up (the screen cancelled).
    bool cartaoProprio();
    bool cartaoDistribuidora();
    void desistaDistribuidora();
    bool Registre_Formas_PG_EmDisco();
    bool registreNaImpressora(RegCupom& cabecalho);
    bool SubstituaPorDinheiro(int linha, RegCupom& cabecalho);
    bool CupomFechadoNaImpressora();
    void desfacaCartoes(bool avisar);
    void DevolvaFormasPagamento();
    void RestaureEReinicie();
    void RestaureECancele();
    void cancele();
    void feche(int resultado);
    void trace(const QString& passo) const;

    ContextoPagamento& c_;
    std::array<Linha, 4> linhas_;
    int quantidadeFormas_ = 4;
    Valor total_, totalGeral_, descAcres_, ajusteInicial_, ajustePrecoEspecial_;
    Valor pago_, diferenca_;  // "Valor recebido" and amount to receive less it, as last shown
    QString rotuloDescAcres_ = QStringLiteral("Desconto/acrésc. R$");
    QString rotuloTroco_ = QStringLiteral("Falta receber R$");
    QString caption_ = QStringLiteral("Fechando cupom fiscal");
    QString codVendedor_, vendedorNome_, vendedorAnterior_, informacao_, numeroSerieD_, modelo_;
    int32_t vendedorIndice_ = -1;
    int32_t formaValeCliente_ = -1, formaValeFrete_ = -1, formaContraVale_ = -1;
    QString descricaoValeCliente_ = QStringLiteral("VALE");
    bool naoPermiteTroco_ = false, temLinhaTEF_ = false, temCarteiraDigital_ = false;
    int comunicacaoTEF_ = 0;
    bool reiniciando_ = false, processeSaidaValor_ = true;
    bool serieDVisivel_ = false, modeloVisivel_ = false, consumidorVisivel_ = false;
    bool btnOk_ = true, btnCancel_ = true, forma1Habilitado_ = true;
    // The input held while the pre-defined form fills the screen by itself; given back by every
    // way the screen ends.
    std::optional<BloqueioTecladoMouse> bloqueio_;
    bool timerDinheiro_ = false, timerPreDefinida_ = false, timerVale_ = false;
    QString status_;
    QStringList convenios_;  // the agreement-card texts of the sale
    Campo foco_ = Campo::Nenhum, selecionado_ = Campo::Nenhum;
    bool emSaida_ = false;
    Campo destinoPendente_ = Campo::Nenhum;
    bool fechada_ = false;
    bool tefDedicada_ = false;
    ResultadoPagamento resultado_;
    QList<FormaListada> formasListadas_;
};
