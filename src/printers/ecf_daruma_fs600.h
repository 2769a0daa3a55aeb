#pragma once
// The driver of model 15, "Daruma FS-600 v1.2 Térmica", a thermal printer with a memory tape, on
// the later Daruma32 library. It is the FS345 driver where the two printers agree; a failed
// command shows the printer's status (AnalisaRetorno) instead of the library's message and
// answers 12. It adds the memory tape and fiscal memory files, the identity and counter readings,
// the non-fiscal receipts and the named management reports.
#include "printers/ecf_daruma_fs345.h"

class ECF_Daruma_FS600 final : public ECF_Daruma_FS345 {
public:
    bool AbrePorta(uint16_t porta) override;
    void MostraErro(uint16_t codigo) override;

    uint16_t ProgramaArredondamento(uint16_t, bool, QString& r) override { return limpe(r); }
    uint16_t LeAliquotas(uint16_t porta, QString& r) override;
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
    uint16_t DocumentoAberto(uint16_t porta, bool& aberto) override;

    uint16_t ReducaoZ(uint16_t porta, QString& r) override;
    uint16_t DadosUltimaReducao(uint16_t porta, DadosUltimaReducaoECF& d) override;
    uint16_t DataMovimento(uint16_t porta, QString& r) override;
    uint16_t LeVariavel(uint16_t porta, const QString& variavel, QString& r) override;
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
    uint16_t ImprimaRelatorioGerencial(uint16_t porta, const QStringList& linhas, int copias, QString& r) override;
    uint16_t UsaComprovanteNaoFiscalVinculado(uint16_t porta, const QString& texto, QString& r) override;
    uint16_t FechaComprovanteNaoFiscalVinculado(uint16_t porta, QString& r) override;
    uint16_t ImprimaComprovanteNaoFiscal(uint16_t porta, int coo, const QString& forma, const QStringList& linhas,
                                         int copias, QString& r) override;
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
    uint16_t ArquivoMFAto1704(uint16_t porta, const QString& inicial, const QString& final_, QString& r) override;

    // The printer's status as the operator reads it: one line per condition, each ended by "\r";
    // the extended code's message last (none when there is no code or it has no message).
    static QString TextoStatus(int ack, int st1, int st2, std::optional<int> extendido);
    // Reads the printer's status after a failed command and shows it; true when there is nothing
    // to tell.
    bool AnalisaRetorno();

    int StatusACK = 0, StatusST1 = 0, StatusST2 = 0;
    QString ErroExtendido;
    // The consumer goes into the coupon's heading instead of the opening command.
    bool IdentificaConsumidorNoCabecalho = false;

protected:
    void mostreFalha(int) override { AnalisaRetorno(); }

private:
    uint16_t vendaFS600(uint16_t porta, const QString& codigo, const QString& descricao, const QString& aliquota,
                        const QString& quantidade, const QString& preco, const QString& unidade,
                        const QString& desconto, const QString& acrescimo, bool departamento, QString& r);
    // A reading that tells nothing on failure.
    std::optional<QString> leiaQuieto(int n, const std::function<int(BibliotecaDaruma32&, QByteArray&)>& chamada);
    std::optional<QString> informacao(const QString& indice, int n, bool mostrar);
    uint16_t contador(uint16_t porta, const QString& indice, int n, QString& r);
    // The folder a library setting names, with its separator; empty when it does not exist.
    QString pastaRegistro(const QString& secao);
    uint16_t arquivoRetorno(const std::function<int(BibliotecaDaruma32&)>& chamada, const QString& nome);
    uint16_t blocos(const QStringList& todas, bool vinculado, bool guilhotina);
    bool aguardeImpressoraLivre(int tentativas, int pausa);

    bool configurada_ = false;
};

// The driver the program installs for model 15.
ECF_Daruma_FS600& DriverDarumaFS600();

// The two application message lines the Daruma printers print (the software house and its
// contact), centred in 42 columns.
QString MensagemAplicativoDaruma(int linha);
