#pragma once
// The driver of model 25, "Epson TM-T81 FB II", over the Epson library (interface_epson.h), which
// answers 0 for success. It has no status analysis and no retry question: a refused command
// answers 12 (11 for an item sale) without a message of its own, and the operator sees the
// driver's MostraErro when the layer's caller reports the code. A call the printer did not answer
// gives up the port, so the next operation opens it again.
#include "printers/driver_ecf.h"
#include "printers/interface_epson.h"
#include "printers/servicos_driver.h"

#include <functional>

class ECF_EPSON_TMT81FBII final : public DriverECF {
public:
    bool ProgramaIdAplicativo(const QString& id) override;
    bool AbrePorta(uint16_t porta) override;
    bool FechaPortaComando(uint16_t porta) override;
    bool FechaPorta() override;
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
    // Called by the fiscal commands menu directly; the port is neither used nor opened.
    uint16_t GraveLegendaRelatorioGerencial(uint16_t porta, const QString& nome);
    uint16_t LeiaTabelaRelatoriosGerenciais(uint16_t porta, QStringList& linhas);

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
    uint16_t DadosUltimaReducao(uint16_t porta, DadosUltimaReducaoECF& d) override;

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

    int UltimoResultadoDLL = 0;
    driverecf::PagamentosCupom PagamentosCupom;

private:
    // The library's port closed, whatever it answers.
    void fecheBiblioteca();
    // One library call, its answer kept in UltimoResultadoDLL; a missing library, or one that
    // raised, answers as a printer that did not answer.
    int chame(const std::function<int(BibliotecaEpsonFiscal&)>& chamada);
    uint16_t okOu12(const std::function<int(BibliotecaEpsonFiscal&)>& chamada) { return chame(chamada) == 0 ? 0 : 12; }
    // A fixed-width reading into a buffer of n characters; nullopt when refused.
    std::optional<QString> leia(int n, const std::function<int(BibliotecaEpsonFiscal&, QByteArray&)>& chamada);
    uint16_t contador(uint16_t porta, int inicio, QString& r);
    uint16_t relatorio(uint16_t porta, const QString& indice, const QStringList& linhas, int copias);
    uint16_t leituraMF(uint16_t porta, bool porData, const QString& inicial, const QString& final_, QChar tipo,
                       bool arquivo, QStringList* linhas);
    // The management-report table in records of 21: index, name, counter.
    struct RelatorioEpson {
        QString indice, nome;
        int contador = 0;
    };
    std::optional<QList<RelatorioEpson>> tabelaRelatorios();
};

// The driver the program installs for model 25.
ECF_EPSON_TMT81FBII& DriverEpsonTMT81FBII();
