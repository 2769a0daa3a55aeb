#pragma once
// The driver of model 16, "Daruma FS-600 v1.2 Térmica" through the newer DarumaFramework library
// (darumaframework.h): every result passes the result analysis (AnalisaRetorno), which shows the
// printer's or the library's texts; an operation counts as done only when it answers 1. The
// library finds the printer itself: the port is never sent.
#include "printers/darumaframework.h"
#include "printers/driver_ecf.h"

#include <functional>
#include <optional>

class ECF_Daruma_DarumaFramework final : public DriverECF {
public:
    bool ProgramaIdAplicativo(const QString& id) override;
    void ConfiguraDarumaFramework() override;
    bool AbrePorta(uint16_t porta) override;
    bool FechaPortaComando(uint16_t) override { return true; }
    bool FechaPorta() override { return true; }
    void MostraErro(uint16_t codigo) override;

    uint16_t ProgramaHorarioVerao(uint16_t porta, QString& r) override;
    uint16_t LeAliquotas(uint16_t porta, QString& r) override;
    uint16_t ProgramaAliquota(uint16_t porta, const QString& aliquota, bool iss, QString& r) override;
    void IndiceAliquota(uint16_t porta, const QString& aliquota, bool iss, QString& r) override;
    uint16_t ProgramaFormaPagamento(uint16_t porta, const QString& nome, QString& r) override;
    uint16_t LeFormasPagamento(uint16_t porta, QString& r) override;
    int NomeiaTotalizadorNaoFiscal(uint16_t porta, const QString& nome, bool criar) override;
    uint16_t CarregaRelatoriosGerenciais(uint16_t porta, QString& r) override;
    uint16_t NomeiaRelatorioGerencial(uint16_t porta, int indice, const QString& nome, int& indiceUsado) override;
    uint16_t ListaRelatoriosGerenciais(uint16_t porta, QStringList& nomes, QStringList& contadores) override;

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
    int DescontoItem(uint16_t item, const QString& tipo, Valor valor) override;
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
    uint16_t ArquivoBinarioMFD(uint16_t porta, const QString& inicial, const QString& final_, uint16_t tipo,
                               QString& r) override;
    uint16_t ArquivoBinarioMF(uint16_t porta, const QString& inicial, const QString& final_, QString& r) override;
    uint16_t ArquivoMFAto1704(uint16_t porta, const QString& inicial, const QString& final_, QString& r) override;

    // The result check: 1 when the command was done; otherwise the library's code (12 for a
    // printer error after a done call), its text shown.
    int AnalisaRetorno(int resultado);
    // The text of a library result of the table; nullopt for a code without one.
    static std::optional<QString> TextoRetorno(int resultado);

    int UltimoResultadoDLL = 0;
    QString AliquotaUltimoItem, UltimaFormaPagamento;
    Valor UltimoValorPagamento;

private:
    int chame(const std::function<int(BibliotecaDarumaFramework&)>& chamada);
    // 0 when the analysis answers 1, else 12.
    uint16_t analisado(const std::function<int(BibliotecaDarumaFramework&)>& chamada);
    std::optional<QString> informacao(const QString& indice, int n);
    void graveChave(const QString& chave, const QString& valor);
    QString pastaArquivos();
    bool cadastre(const QString& tipo, const QString& valor);
    QString textoStatusUltimoComando();
    uint16_t venda(uint16_t porta, const QString& codigo, const QString& descricao, int largura, const QString& aliquota,
                   const QString& quantidade, const QString& preco, const QString& unidade, const QString& desconto,
                   const QString& acrescimo, bool departamento);
    uint16_t contador(uint16_t porta, const QString& indice, int n, bool positivo, QString& r);
    uint16_t arquivo(const QString& nome, const std::function<int(BibliotecaDarumaFramework&)>& chamada, const QString& exibido);
    uint16_t blocos(const QStringList& todas, bool vinculado, bool guilhotina);
    void imprimaCodigoBarras(const QString& digitos);
};

// The driver the program installs for model 16.
ECF_Daruma_DarumaFramework& DriverDarumaFramework();
