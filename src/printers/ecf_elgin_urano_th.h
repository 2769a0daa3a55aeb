#pragma once
// The driver of model 27, "Elgin/Urano ZPM 1FIT LoggerTH/Elgin MFD6000-TH1E/TH2E", over the Elgin
// library (elgin_dll.h), which answers 1 for success. A tested call that fails shows the library's
// error code and text and answers 12; a call the printer did not answer (0) gives up the port, so
// the next operation opens it again. It also makes the CAT 52 files of a period (cat52_ecf.h).
#include "printers/driver_ecf.h"
#include "printers/elgin_dll.h"
#include "printers/servicos_driver.h"

#include <functional>
#include <optional>

class ECF_ELGIN_URANO_TH final : public DriverECF {
public:
    bool AbrePorta(uint16_t porta) override;
    bool FechaPortaComando(uint16_t porta) override;
    bool FechaPorta() override;

    uint16_t ProgramaHorarioVerao(uint16_t porta, QString& r) override;
    uint16_t ProgramaArredondamento(uint16_t porta, bool truncar, QString& r) override;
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
    uint16_t AbreDia(uint16_t porta, const QString& responsavel, QString& r) override;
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
    void ConfiguraCodigoBarras() override;
    uint16_t ImprimeCodigoBarras(const QString& digitos, int altura, QString& r) override;

    uint16_t MarcaModeloTipo(QString& marca, QString& modelo, QString& tipo) override;
    Valor CNPJ() override;
    uint16_t DadosSoftwareBasico(QString& usuario, QString& substituicoes, QString& softwareBasico,
                                 QChar& memoriaAdicional) override;
    uint16_t VersaoFirmware(QString& r) override;
    uint16_t EspelhoMFD(uint16_t porta, const QString& inicial, const QString& final_, uint16_t tipo,
                        QString& r) override;
    uint16_t ArquivoMFAto1704(uint16_t porta, const QString& inicial, const QString& final_, QString& r) override;
    uint16_t GereArquivoCAT52(uint16_t porta, const QString& inicial, const QString& final_, int modo,
                              const QString& pasta) override;

    // The text the library writes for a serial reading, as lines of at most 48 characters (an ESC
    // and the byte after it dropped, the text after the last line end kept).
    static QStringList LinhasImpr(const QByteArray& bytes);
    // The result check: 1 is true; anything else shows the library's error and is false.
    bool AnalisaRetorno(int resultado);

    int UltimoResultadoDLL = 0;
    driverecf::PagamentosCupom PagamentosCupom;

private:
    int chame(const std::function<int(BibliotecaElgin&)>& chamada);
    // A tested call: 0 done, else 12 after the library's message.
    uint16_t teste(const std::function<int(BibliotecaElgin&)>& chamada) { return AnalisaRetorno(chame(chamada)) ? 0 : 12; }
    std::optional<QString> leia(int n, const std::function<int(BibliotecaElgin&, QByteArray&)>& chamada);
    uint16_t imprimaBlocos(const QStringList& linhas, bool vinculado);
    uint16_t relatorio(uint16_t porta, const QString& indice, bool nomeado, const QStringList& linhas, int copias);
    // impr.txt of the program folder as lines of at most 48 characters.
    bool leiaImpr(QStringList& linhas);
    // impr.txt deleted before a serial reading; false (told) when it could not be.
    bool apagueImpr();
};

// The driver the program installs for model 27.
ECF_ELGIN_URANO_TH& DriverElginUranoTH();
