#pragma once
// The driver of model 10, "Itautec POS4000 ECF-IF/1EII v1.00", over the Itautec library
// (ecfapi.h), which answers 0 for success and otherwise a code of the Itautec message table. The
// driver prints its own coupon header, pays a one-step close in cash, keeps the printer's rates,
// forms and non-fiscal totalizers in the main tables and prints withdrawals and supplies as
// non-fiscal operations. A call it repeats is repeated within one deadline; the operator is asked
// whether to send it again after that. The v7.00 driver is this one where the printers agree.
#include "printers/driver_ecf.h"
#include "printers/ecfapi.h"

#include <QString>

#include <functional>
#include <optional>

// The digits of a library reply that fills its register's width and ends inside its buffer;
// nullopt for one cut, longer, unended or with anything but digits.
std::optional<QString> DigitosECFAPI(const QByteArray& buffer, int largura);

class ECF_Itautec_POS4000_ECF_IF_1EII_v100 : public DriverECF {
public:
    bool AbrePorta(uint16_t porta) override;
    bool FechaPortaComando(uint16_t) override { return true; }
    bool FechaPorta() override { return true; }
    void MostraErro(uint16_t codigo) override;

    uint16_t ProgramaHorarioVerao(uint16_t porta, QString& r) override;
    uint16_t ResetaImpressora(uint16_t porta, QString& r) override;
    uint16_t LeAliquotas(uint16_t porta, QString& r) override;
    uint16_t ProgramaAliquota(uint16_t porta, const QString& aliquota, bool iss, QString& r) override;
    void IndiceAliquota(uint16_t porta, const QString& aliquota, bool iss, QString& r) override;
    uint16_t ProgramaFormaPagamento(uint16_t porta, const QString& nomes, QString& r) override;
    uint16_t LeFormasPagamento(uint16_t porta, QString& r) override;
    uint16_t LeTotalizadoresNaoFiscais(uint16_t porta, QString& r) override;
    uint16_t ProgramaDepartamentos(uint16_t porta, const QString& nome, QString& r) override;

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
    uint16_t AberturaDoDia(uint16_t porta, QString& r) override;
    uint16_t DadosUltimaReducao(uint16_t porta, DadosUltimaReducaoECF& d) override;
    uint16_t DataHoraReducao(uint16_t porta, QString& r) override;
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
    uint16_t SangriaSuprimento(uint16_t porta, const QString& tipo, const QString& valor, QString& r) override;
    void AcionaGaveta(uint16_t porta) override;

    // The longest a repeated call is repeated before the operator is asked, in milliseconds.
    static constexpr int PrazoRepeticaoMs = 5000;

    int UltimoResultadoDLL = 0;
    QString AliquotaUltimoItem;

protected:
    // The library this module speaks through.
    virtual BibliotecaECFAPI* biblioteca() { return bibliotecaECFAPI(); }
    // Decimals of the unit price the item command takes.
    virtual int casasPreco() const { return 3; }
    int chame(const std::function<int(BibliotecaECFAPI&)>& chamada);
    // 0 done; else 12 after the library's message.
    uint16_t teste(const std::function<int(BibliotecaECFAPI&)>& chamada);
    // Up to n tries pausa ms apart, never past the deadline; then, when perguntar, the operator
    // may send it again. The last result.
    int tente(int n, int pausa, bool perguntar, const std::function<int(BibliotecaECFAPI&)>& chamada);
    bool programacaoBloqueada(uint16_t porta);
    uint16_t venda(uint16_t porta, const QString& codigo, const QString& descricao, const QString& aliquota,
                   const QString& quantidade, const QString& preco, const QString& desconto, bool percentual);
    void imprimaMensagem(const QString& mensagem);

private:
    uint16_t operacaoNaoFiscal(bool suprimento, const QString& valor);
};

// The driver the program installs for model 10.
ECF_Itautec_POS4000_ECF_IF_1EII_v100& DriverItautec1EII();
