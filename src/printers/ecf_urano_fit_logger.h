#pragma once
// The driver of model 28, "Urano 1FIT Logger - DLLG2", over the Urano generic library (dllg2.h):
// each operation is one or more named commands with named parameters, checked through the
// library's error code (0 success). A tested failure shows the code, its name and circumstance and
// answers 12; a command the printer did not answer gives up the port, so the next operation opens
// it again. It also makes the CAT 52 files of a period (cat52_ecf.h) on a library instance of its
// own.
#include "printers/dllg2.h"
#include "printers/driver_ecf.h"
#include "printers/servicos_driver.h"

#include <functional>
#include <optional>
#include <utility>

class ECF_Urano_FIT_LOGGER_DLLG2 final : public DriverECF {
public:
    bool AbrePorta(uint16_t porta) override;
    bool FechaPortaComando(uint16_t porta) override;
    bool FechaPorta() override;

    uint16_t ProgramaHorarioVerao(uint16_t porta, QString& r) override;
    uint16_t LeAliquotas(uint16_t porta, QString& r) override;
    uint16_t ProgramaAliquota(uint16_t porta, const QString& aliquota, bool iss, QString& r) override;
    void IndiceAliquota(uint16_t porta, const QString& aliquota, bool iss, QString& r) override;
    uint16_t ProgramaFormaPagamento(uint16_t porta, const QString& nome, QString& r) override;
    uint16_t LeFormasPagamento(uint16_t porta, QString& r) override;
    int NomeiaTotalizadorNaoFiscal(uint16_t porta, const QString& nome, bool criar) override;
    uint16_t CarregaRelatoriosGerenciais(uint16_t porta, QString& r) override;
    uint16_t NomeiaRelatorioGerencial(uint16_t porta, int indice, const QString& nome, int& indiceUsado) override;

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
    uint16_t LeituraXSerial(uint16_t porta, QString& r, QStringList& linhas) override;
    uint16_t DadosUltimaReducao(uint16_t porta, DadosUltimaReducaoECF& d) override;
    uint16_t DataHoraReducao(uint16_t porta, QString& r) override;
    uint16_t DataMovimento(uint16_t porta, QString& r) override;
    uint16_t LeVariavel(uint16_t porta, const QString& variavel, QString& r) override;
    uint16_t NumeroSerie(uint16_t porta, QString& r) override;
    uint16_t NumeroReducoes(uint16_t porta, int32_t& n) override;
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
    uint16_t ImprimeRelatorioGerencialNomeado(uint16_t porta, const QString& titulo, const QStringList& linhas,
                                              int copias, QString& r) override;
    uint16_t AbreComprovanteNaoFiscalVinculado(uint16_t porta, const QString& forma, int coo, QString& r) override;
    uint16_t UsaComprovanteNaoFiscalVinculado(uint16_t porta, const QString& texto, QString& r) override;
    uint16_t FechaComprovanteNaoFiscalVinculado(uint16_t porta, QString& r) override;
    uint16_t ImprimaComprovanteNaoFiscal(uint16_t porta, int coo, const QString& forma, const QStringList& linhas,
                                         int copias, QString& r) override;
    uint16_t SangriaSuprimento(uint16_t porta, const QString& tipo, const QString& valor, QString& r) override;
    uint16_t RecebimentoNaoFiscal(uint16_t porta, int indice, const QString& forma, const QString& valor,
                                  QString& r) override;
    void AcionaGaveta(uint16_t porta) override;

    uint16_t MarcaModeloTipo(QString& marca, QString& modelo, QString& tipo) override;
    Valor CNPJ() override;
    uint16_t DadosSoftwareBasico(QString& usuario, QString& substituicoes, QString& softwareBasico,
                                 QChar& memoriaAdicional) override;
    uint16_t VersaoFirmware(QString& r) override;
    uint16_t ContadorCupomFiscal(uint16_t porta, QString& r) override;
    uint16_t ContadorOperacoesNaoFiscais(uint16_t porta, QString& r) override;
    uint16_t ContadorComprovantesCredito(uint16_t porta, QString& r) override;
    uint16_t ContadorRelatoriosGerenciais(uint16_t porta, QString& r) override;
    uint16_t ContadorReducoesZ(uint16_t porta, QString& r) override;
    uint16_t EspelhoMFD(uint16_t porta, const QString& inicial, const QString& final_, uint16_t tipo,
                        QString& r) override;
    uint16_t GereArquivoCAT52(uint16_t porta, const QString& inicial, const QString& final_, int modo,
                              const QString& pasta) override;

    // The printout of a command sent to the serial output, read piece by piece through
    // "LeImpressao" and cut into lines of at most 48 characters (an ESC and the character after it
    // dropped, a piece not ended by a line feed left out). 0, else the library's error code.
    int LeiaImpressao(QStringList& linhas);
    // The result check on the library's error code; with mostrar, a failure is shown.
    bool AnalisaRetorno(bool mostrar);

    using Parametros = QList<std::pair<QString, std::pair<QString, int>>>;

    int HandleDriverDLLG2 = -1;
    int UltimoResultadoDLL = 0;
    Valor UltimoValorPagamento;
    QString UltimaFormaPagamento;
    // The payments of the coupon being closed, for its linked voucher.
    driverecf::PagamentosCupom PagamentosCupom;

private:
    // One command exchange on handle 0: the list cleared, the parameters added, the command run.
    int comando(const QString& nome, const Parametros& parametros = {});
    // The command, then the result check; 0 or 12.
    uint16_t testado(const QString& nome, const Parametros& parametros = {});
    bool quieto(const QString& nome, const Parametros& parametros = {});
    // A value of the last command, quietly checked; nullopt when it failed.
    std::optional<QString> retorno(const QString& nome, int tamanhoBuffer = 50, int tamanho = 4000);
    // A value read by name that the text of all the command's values gives alike: a value cut on
    // its way is no shorter number.
    std::optional<QString> retornoConferido(const QString& nome);
    void defineTimeout(int segundos);
    uint16_t contador(uint16_t porta, const QString& nome, QString& r);
    uint16_t leituraSerial(uint16_t porta, const Parametros& faixa, QChar tipo, const QString& arquivo,
                           const QString& nomeArquivo, QString& r, QStringList& linhas);
};

// The driver the program installs for model 28.
ECF_Urano_FIT_LOGGER_DLLG2& DriverUranoFitLogger();
