#pragma once
// The driver of model 12, "Schalter v3.x", over the Schalter library (dll32phi.h): a printer of
// 40 columns without memory tape. A command's result (0 done) is shown with MensagemErro; the
// status calls answer fixed-position texts cut apart here. Values go in fixed-width digit fields:
// one that does not fit is refused rather than cut.
#include "printers/dll32phi.h"
#include "printers/driver_ecf.h"

#include <functional>
#include <optional>

class ECF_Schalter_V3 final : public DriverECF {
public:
    bool AbrePorta(uint16_t porta) override;
    bool FechaPortaComando(uint16_t) override { return true; }
    bool FechaPorta() override { return true; }
    void MostraErro(uint16_t) override {}

    uint16_t ResetaImpressora(uint16_t porta, QString& r) override;
    uint16_t ProgramaHorarioVerao(uint16_t porta, QString& r) override;
    uint16_t LeAliquotas(uint16_t porta, QString& r) override;
    void IndiceAliquota(uint16_t porta, const QString& aliquota, bool iss, QString& r) override;
    uint16_t ProgramaAliquota(uint16_t porta, const QString& aliquota, bool iss, QString& r) override;
    uint16_t ProgramaFormaPagamento(uint16_t porta, const QString& nome, QString& r) override;
    uint16_t LeFormasPagamento(uint16_t porta, QString& r) override;
    uint16_t LeTotalizadoresNaoFiscais(uint16_t porta, QString& r) override;
    uint16_t ProgramaDepartamentos(uint16_t, const QString&, QString& r) override { r.clear(); return 12; }

    uint16_t AbreCupom(uint16_t porta, const QString& documento, const QString& nome, const QString& endereco,
                       QString& r) override;
    uint16_t VendeItem(uint16_t porta, const QString& codigo, const QString& descricao, const QString& aliquota,
                       const QString& quantidade, const QString& preco, const QString& unidade,
                       const QString& desconto, const QString& acrescimo, uint16_t valorProduto, QString& r) override;
    uint16_t VendeItemDepartamento(uint16_t porta, const QString& codigo, const QString& descricao,
                                   const QString& aliquota, const QString& quantidade, bool fracionada,
                                   const QString& preco, const QString& unidade, const QString& desconto,
                                   bool percentual, const QString& acrescimo, const QString& totalItem,
                                   uint16_t valorProduto, QString& r) override;
    uint16_t VendeItemValores(uint16_t porta, const QString& codigo, const QString& descricao, const QString& aliquota,
                              Valor quantidade, Valor preco, Valor total, Valor desconto, Valor acrescimo,
                              const QString& unidade, uint16_t valorProduto, QString& r) override;
    uint16_t CancelaItemAnterior(uint16_t porta, QString& r) override;
    uint16_t CancelaItemGenerico(uint16_t porta, uint16_t item, QString& r) override;
    uint16_t CancelaCupom(uint16_t porta, QString& r) override;
    uint16_t SubTotal(uint16_t porta, QString& r) override;
    uint16_t NumeroCupom(uint16_t porta, QString& r) override;
    uint16_t IniciaFechamentoCupom(uint16_t porta, const QString& ajuste, QString& r) override;
    uint16_t EfetuaFormaPagamento(uint16_t porta, const QString& forma, const QString& valor, QString& r) override;
    uint16_t TerminaFechamentoCupom(uint16_t porta, const QString& mensagem, QString& r) override;
    uint16_t FechaCupom(uint16_t porta, const QString& ajuste, const QString& pago, const QString& mensagem,
                        QString& r) override;
    int AbreCupomMostraErro(const QString& texto) override;
    int FechaCupomConferido(const QString& texto, const QString& mensagem) override;
    uint16_t CupomFiscalAberto(uint16_t porta, bool& aberto) override;
    uint16_t DocumentoAberto(uint16_t porta, bool& aberto) override;

    uint16_t ReducaoZ(uint16_t porta, QString& r) override;
    uint16_t LeituraX(uint16_t porta, QString& r) override;
    uint16_t AberturaDoDia(uint16_t porta, QString& r) override { return LeituraX(porta, r); }
    uint16_t DadosUltimaReducao(uint16_t porta, DadosUltimaReducaoECF& d) override;
    uint16_t LeVariavel(uint16_t porta, const QString& variavel, QString& r) override;
    uint16_t NumeroSerie(uint16_t porta, QString& r) override;
    uint16_t GrandeTotal(Valor& total) override;
    uint16_t LeituraMemoriaFiscalData(uint16_t porta, const QString& inicial, const QString& final_, QChar tipo,
                                      QString& r) override;
    uint16_t LeituraMemoriaFiscalReducao(uint16_t porta, const QString& inicial, const QString& final_, QChar tipo,
                                         QString& r) override;
    uint16_t LeituraMemoriaFiscalSerialData(uint16_t porta, const QString& inicial, const QString& final_, QChar tipo,
                                            QString& r, QStringList& linhas) override;
    uint16_t LeituraMemoriaFiscalSerialReducao(uint16_t porta, const QString& inicial, const QString& final_,
                                               QChar tipo, QString& r, QStringList& linhas) override;

    uint16_t RelatorioGerencial(uint16_t porta, const QString& texto, QString& r) override;
    uint16_t FechaRelatorioGerencial(uint16_t porta, QString& r) override;
    uint16_t ImprimaRelatorioGerencial(uint16_t porta, const QStringList& linhas, int copias, QString& r) override;
    uint16_t AbreComprovanteNaoFiscalVinculado(uint16_t porta, const QString& forma, int coo, QString& r) override;
    uint16_t UsaComprovanteNaoFiscalVinculado(uint16_t porta, const QString& texto, QString& r) override;
    uint16_t FechaComprovanteNaoFiscalVinculado(uint16_t porta, QString& r) override;
    uint16_t ImprimaComprovanteNaoFiscal(uint16_t porta, int coo, const QString& forma, const QStringList& linhas,
                                         int copias, QString& r) override;
    uint16_t SangriaSuprimento(uint16_t, const QString&, const QString&, QString& r) override { r.clear(); return 12; }
    void AcionaGaveta(uint16_t porta) override;

    // The text of a library result.
    static QString MensagemErro(int codigo);
    // The value as digits with casas implied decimals in a field of largura; nullopt when it does
    // not fit (or is below zero).
    static std::optional<QString> CampoValor(Valor valor, int casas, int largura);

    int UltimoResultadoDLL = 0;
    int IndiceUltimoPagamento = 0;
    Valor UltimoValorPagamento;
    QString AliquotaUltimoItem;

private:
    int chame(const std::function<int(BibliotecaSchalter&)>& chamada);
    uint16_t teste(const std::function<int(BibliotecaSchalter&)>& chamada);
    // A status text; nullopt (its message shown when mostrar) for an "Erro" answer.
    std::optional<QString> status(const std::function<QString(BibliotecaSchalter&)>& chamada, bool mostrar);
    // The coupon status answer (COO, time, date, subtotal, grand total), whole.
    std::optional<QString> statusCupom(bool mostrar);
    uint16_t venda(uint16_t porta, const QString& codigo, const QString& descricao, const QString& aliquota,
                   const QString& quantidade, const QString& preco, const QString& unidade, const QString& desconto, int casas);
    uint16_t pague(int numero, Valor valor);
    uint16_t encerre(const QString& mensagem);
    int tente(int n, int pausa, const std::function<int(BibliotecaSchalter&)>& chamada);
};

// The driver the program installs for model 12.
ECF_Schalter_V3& DriverSchalterV3();
