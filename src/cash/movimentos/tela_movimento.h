#pragma once
// The screens of a shift's cash movements ("Sangria", "Suprimento", "Registro de despesas",
// "Registro de receitas", "Emissão de Vale"): the operator identified by code and password (three
// tries) and allowed by his access profile, the payment form, expense or receipt type or the
// person of a voucher, an observation, the value, the confirmation, the fiscal printer, the
// stores (registro_movimento.h), the drawer and the receipt. Cash leaves the drawer on a voucher
// only for an operator allowed withdrawals, named in its entry. A withdrawal of the smart safe's
// deposits takes their total as its value. A withdrawal or a supply lists those of its shift
// (F2); a withdrawal may be registered on a shift closed less than two hours ago (F10, with the
// back office's options) and, with the general option, never above the shift's cash in hand.
#include "cash/movimentos/cofre.h"
#include "cash/movimentos/etapa_data_deposito.h"
#include "cash/movimentos/registro_movimento.h"
#include "cash/movimentos/sangrias.h"
#include "cash/servicos_caixa.h"
#include "common/valor.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

// A closed shift whose export a late withdrawal changed: through the owed mark the withdrawal set,
// or sent once where the mark could not be written.
struct ReexportacaoTurno {
    int32_t turno = 0;
    bool marcada = false;
};

class TelaMovimentoCaixa {
public:
    enum class Campo { CodVendedor, Senha, Observacao, FormaPG, Tipo, Valor, Documento, Cliente };
    enum class Pagina { Cadastro, Lista, Caixas };
    // A shift closed less than two hours ago, offered for a late withdrawal.
    struct CaixaExtemporaneo {
        int32_t turno = 0, operador = 0;
        QString abertura, fechamento, caixa, funcionario;
    };

    explicit TelaMovimentoCaixa(TipoMovimento tipo) : tipo_(tipo) {}
    // A receipt's deposit date and cheque; none, it is deposited with the shift's date.
    void definaEtapaDeposito(EtapaDataDeposito* etapa) { etapaDeposito_ = etapa; }

    // The opening: the shift open, its register and responsible employee; false (after the
    // message) when one of them is missing.
    bool Prepare(int32_t turno);

    void definaCodigo(const QString& texto);
    void CodVendedorExit();
    void definaSenha(const QString& texto) { Senha_ = texto.toUpper(); }
    // Leaving the password: the third wrong one closes the screen.
    void SenhaExit();
    void definaObservacao(const QString& texto) { Observacao_ = texto.toUpper().left(tamanhoObservacao()); }
    void definaFormaPG(const QString& texto);
    void FormaPGExit();
    void definaTipo(const QString& texto);
    void TipoExit();
    void definaDocumento(const QString& texto) { Documento_ = texto.toUpper().left(10); }
    // The voucher's person: digits are a customer's code, other text opens the pick list.
    void definaCliente(const QString& texto);
    void ClienteExit();
    void definaValor(const QString& texto);
    void ValorExit();
    // F4.
    void btnOkClick();
    // F2 (withdrawal, supply): the shift's registered ones on the list page, or the message that
    // there are none.
    void ListeRegistrados();
    // ESC on the list or the shifts' page: back to the entry.
    void VolteCadastro();
    // F10: the shifts closed in the last two hours on their page, or the message that there are none.
    void ListeCaixasExtemporaneos();
    // Enter on a row of the shifts' page: the shift's operator confirms his back-office password and
    // the withdrawal goes to that shift in his name.
    void SelecioneCaixaExtemporaneo(int linha);
    void btnCancelClick() { resultado_ = 2; }

    TipoMovimento tipo() const { return tipo_; }
    QString Titulo() const;
    QString RotuloValor() const;
    int tamanhoObservacao() const {
        return tipo_ == TipoMovimento::Despesa || tipo_ == TipoMovimento::Receita ? 40 : 100;
    }
    // The movement has a type of its own (expense, receipt) picked from a list.
    bool temTipo() const { return tipo_ == TipoMovimento::Despesa || tipo_ == TipoMovimento::Receita; }
    // The movement is paid in a payment form (withdrawal, supply, receipt).
    bool temForma() const { return tipo_ != TipoMovimento::Despesa && tipo_ != TipoMovimento::Vale; }
    const QString& CodVendedor() const { return CodVendedor_; }
    const QString& VendedorNome() const { return VendedorNome_; }
    const QString& Senha() const { return Senha_; }
    const QString& Observacao() const { return Observacao_; }
    const QString& FormaPG() const { return FormaPG_; }
    const QString& Tipo() const { return Tipo_; }
    const QString& Valor_() const { return Valor__; }
    const QString& Documento() const { return Documento_; }
    const QString& Cliente() const { return Cliente_; }
    const ClienteCaixa& DadosCliente() const { return cliente_; }
    const QString& Caixa() const { return Caixa_; }
    const QString& Func() const { return Func_; }
    // The smart-safe deposits the withdrawal takes (their total is its value, not typed).
    const QStringList& DepositosCofre() const { return depositos_; }
    bool valorFixo() const { return !depositos_.isEmpty(); }
    // The money in the drawer, when the settings show it; empty otherwise. What the shift took in
    // cards and other forms, apart; empty when nothing.
    const QString& ValorEmMaos() const { return ValorEmMaos_; }
    const QString& ValorOutrasFormas() const { return ValorOutrasFormas_; }
    bool ocupado() const { return ocupado_; }
    Pagina pagina() const { return pagina_; }
    bool temLista() const { return tipo_ == TipoMovimento::Sangria || tipo_ == TipoMovimento::Suprimento; }
    const QList<LinhaListaSangria>& Registrados() const { return registrados_; }
    const QString& TotalRegistrados() const { return totalRegistrados_; }
    // The late entry's button is offered.
    bool extemporaneoPermitido() const { return extemporaneoPermitido_; }
    const QList<CaixaExtemporaneo>& CaixasExtemporaneos() const { return caixasExtemporaneos_; }
    // The withdrawal goes to a closed shift; its operator is fixed.
    bool extemporaneo() const { return turno_ != turnoAberto_; }
    // 0 open, 1 registered (the screen closes), 2 cancelled.
    int resultado() const { return resultado_; }
    // The closed shifts that took a late withdrawal on a station run from the back office: their
    // export goes again once the screen closes (closing/exportacao/exportacoes_pendentes.h).
    const QList<ReexportacaoTurno>& reexportacoes() const { return reexportacoes_; }

    std::function<void(Campo)> aoFocar;
    std::function<void()> aoMudar;

private:
    void foque(Campo c);
    void limpeFuncionario();
    bool funcionarioAceito(int32_t indice);
    int16_t opcaoAcesso() const;
    Valor valor() const;
    bool confirme(Valor v);
    MovimentoCaixa monte(Valor v, int64_t numero) const;
    bool carregueDepositosCofre();
    void registreSangria(Valor v);
    void registreDepositosCofre(Valor v);
    void registreSuprimento(Valor v);
    void registreDespesa(Valor v);
    void registreReceita(Valor v);
    void registreVale(Valor v);
    void limpeCliente();
    void reexporteExtemporaneo();
    void atualizeSaldo();

    TipoMovimento tipo_;
    EtapaDataDeposito* etapaDeposito_ = nullptr;
    int32_t turno_ = 0, turnoAberto_ = 0;
    Pagina pagina_ = Pagina::Cadastro;
    QList<LinhaListaSangria> registrados_;
    QString totalRegistrados_;
    bool extemporaneoPermitido_ = false;
    QList<CaixaExtemporaneo> caixasExtemporaneos_;
    QString CodVendedor_, VendedorNome_, Senha_, Observacao_, FormaPG_, Tipo_, Valor__, Caixa_, Func_, ValorEmMaos_,
        ValorOutrasFormas_, Documento_, Cliente_;
    int32_t codigoPemu_ = 0, indice_ = 0;
    int32_t formaCodigoPemu_ = 0, formaIndice_ = 0;
    QString formaFiscal_;
    int32_t despesa_ = 0;  // the expense or receipt type's code
    ClienteCaixa cliente_;
    int tentativas_ = 0;
    OpcoesCofre cofre_;
    QStringList depositos_;
    int resultado_ = 0;
    bool ocupado_ = false;
    QList<ReexportacaoTurno> reexportacoes_;
};
