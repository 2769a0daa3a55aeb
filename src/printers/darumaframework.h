#pragma once
// The Daruma printers' newer library (DarumaFramework), as the model 16 driver calls it: 1 is
// success; a refusal of the printer answers -12 with the error and warning codes of the last
// command kept for the status calls; a printer that does not answer -6. Readings write into the
// caller's buffer, never past its size. The library keeps its own settings ("START\LocalArquivos"
// is the folder of the files it writes) and finds the printer itself.
#include <QByteArray>
#include <QString>

class BibliotecaDarumaFramework {
public:
    virtual ~BibliotecaDarumaFramework() = default;

    virtual int regAlterarValor_Daruma(const QString& chave, const QString& valor) = 0;
    virtual int regRetornaValorChave_DarumaFramework(const QString& produto, const QString& chave, QByteArray& valor) = 0;
    virtual int rRetornarInformacao_ECF_Daruma(const QString& indice, QByteArray& valor) = 0;
    // tipo "ALIQUOTA", "FPGTO", "TNF" or "RG".
    virtual int confCadastrarPadrao_ECF_Daruma(const QString& tipo, const QString& valor) = 0;

    virtual int rStatusUltimoCmdStr_ECF_Daruma(QByteArray& erro, QByteArray& aviso) = 0;
    virtual int rStatusUltimoCmdInt_ECF_Daruma(int& erro, int& aviso) = 0;
    virtual int eRetornarAvisoErroUltimoCMD_ECF_Daruma(QByteArray& aviso, QByteArray& erro) = 0;
    virtual int eInterpretarErro_ECF_Daruma(int erro, QByteArray& texto) = 0;
    virtual int eInterpretarAviso_ECF_Daruma(int aviso, QByteArray& texto) = 0;
    virtual int rVerificarImpressoraLigada_ECF_Daruma() = 0;

    virtual int confHabilitarHorarioVerao_ECF_Daruma() = 0;
    virtual int confDesabilitarHorarioVerao_ECF_Daruma() = 0;
    // Entries of a kind letter and the rate in hundredths, joined by the separator setting.
    virtual int rLerAliquotas_ECF_Daruma(QByteArray& aliquotas) = 0;

    virtual int iCFAbrir_ECF_Daruma(const QString& documento, const QString& nome, const QString& endereco) = 0;
    // ajuste "D$" or "A$" with a value.
    virtual int iCFVender_ECF_Daruma(const QString& aliquota, const QString& quantidade, const QString& preco,
                                     const QString& ajuste, const QString& valorAjuste, const QString& codigo,
                                     const QString& unidade, const QString& descricao) = 0;
    virtual int iCFLancarDescontoItem_ECF_Daruma(const QString& item, const QString& tipo, const QString& valor) = 0;
    virtual int iCFCancelarUltimoItem_ECF_Daruma() = 0;
    virtual int iCFCancelarItem_ECF_Daruma(const QString& item) = 0;
    virtual int iCFCancelar_ECF_Daruma() = 0;
    // The subtotal in cents.
    virtual int rCFSubTotal_ECF_Daruma(QByteArray& subtotal) = 0;
    virtual int iCFTotalizarCupom_ECF_Daruma(const QString& tipo, const QString& valor) = 0;
    virtual int iCFEfetuarPagamentoFormatado_ECF_Daruma(const QString& forma, const QString& valor) = 0;
    virtual int iCFEncerrar_ECF_Daruma(const QString& adicional, const QString& mensagem) = 0;
    // The state of the coupon (0 none open, 1 or more a document in progress).
    virtual int rCFVerificarStatus_ECF_Daruma(QByteArray& status, int& estado) = 0;

    virtual int iReducaoZ_ECF_Daruma(const QString& data, const QString& hora) = 0;
    virtual int iLeituraX_ECF_Daruma() = 0;
    // LeituraX.ser in the current folder.
    virtual int rLeituraX_ECF_Daruma() = 0;
    virtual int iMFLer_ECF_Daruma(const QString& inicial, const QString& final_) = 0;
    // RETORNO.TXT in the files' folder; dates DD/MM/YY or six-digit reduction numbers.
    virtual int iMFLerSerial_ECF_Daruma(const QString& inicial, const QString& final_) = 0;
    virtual int rGerarEspelhoMFD_ECF_Daruma(const QString& tipo, const QString& inicial, const QString& final_) = 0;
    virtual int rEfetuarDownloadMFD_ECF_Daruma(const QString& tipo, const QString& inicial, const QString& final_,
                                               const QString& arquivo) = 0;
    virtual int rEfetuarDownloadMF_ECF_Daruma(const QString& arquivo) = 0;
    virtual int rGerarRelatorio_ECF_Daruma(const QString& relatorio, const QString& tipo, const QString& inicial,
                                           const QString& final_) = 0;
    // Fields joined by the separator setting.
    virtual int rRetornarDadosReducaoZ_ECF_Daruma(QByteArray& dados) = 0;

    virtual int iSangria_ECF_Daruma(const QString& valor, const QString& mensagem) = 0;
    virtual int iSuprimento_ECF_Daruma(const QString& valor, const QString& mensagem) = 0;
    virtual int iRGAbrirPadrao_ECF_Daruma() = 0;
    virtual int iRGAbrirIndice_ECF_Daruma(int indice) = 0;
    virtual int iRGImprimirTexto_ECF_Daruma(const QString& texto) = 0;
    virtual int iRGFechar_ECF_Daruma() = 0;
    virtual int iCCDAbrirSimplificado_ECF_Daruma(const QString& forma, const QString& parcelas, const QString& coo,
                                                 const QString& valor) = 0;
    virtual int iCCDImprimirTexto_ECF_Daruma(const QString& texto) = 0;
    virtual int iCCDFechar_ECF_Daruma() = 0;
    virtual int iCNFAbrir_ECF_Daruma(const QString& documento, const QString& nome, const QString& endereco) = 0;
    virtual int iCNFReceber_ECF_Daruma(const QString& indice, const QString& valor, const QString& ajuste,
                                       const QString& valorAjuste) = 0;
    virtual int iCNFTotalizarComprovantePadrao_ECF_Daruma() = 0;
    virtual int iCNFEfetuarPagamentoFormatado_ECF_Daruma(const QString& forma, const QString& valor) = 0;
    virtual int iCNFEncerrarPadrao_ECF_Daruma() = 0;
    virtual int eAbrirGaveta_ECF_Daruma() = 0;
    virtual int eAcionarGuilhotina_ECF_Daruma(const QString& tipo) = 0;
    virtual int iImprimirCodigoBarras_ECF_Daruma(const QString& tipo, const QString& largura, const QString& altura,
                                                 const QString& imprimirValor, const QString& codigo,
                                                 const QString& orientacao, const QString& texto) = 0;
};

// The library the Daruma framework driver calls: the one installed, else, on the station's
// simulated printer, the stand-in over it; nullptr when there is none.
BibliotecaDarumaFramework* bibliotecaDarumaFramework();
void instaleBibliotecaDarumaFramework(BibliotecaDarumaFramework* biblioteca);
