#pragma once
// The DarumaFramework library of this platform over the simulated fiscal printer of a folder,
// in-process: its calls, its answers (1 done; a refusal -12 with the error and warning codes of
// the last command; a printer that does not answer -6), its settings kept while the till runs
// ("START\\LocalArquivos" the station's temporary folder until set) and the files it writes there.
// The noise switch "CORTE" or "LIXO" spoils the answer of a reading that still says 1.
#include "printers/darumaframework.h"
#include "printers/simulador/ecf_simulado.h"
#include "printers/simulador/ligacao_simulada.h"

#include <QMap>

#include <functional>
#include <optional>

class DarumaFrameworkSimulada final : public BibliotecaDarumaFramework, public LigacaoECFSimulado {
public:
    explicit DarumaFrameworkSimulada(const QString& pasta);
    ~DarumaFrameworkSimulada() override = default;

    int regAlterarValor_Daruma(const QString& chave, const QString& valor) override;
    int regRetornaValorChave_DarumaFramework(const QString& produto, const QString& chave, QByteArray& valor) override;
    int rRetornarInformacao_ECF_Daruma(const QString& indice, QByteArray& valor) override;
    int confCadastrarPadrao_ECF_Daruma(const QString& tipo, const QString& valor) override;
    int rStatusUltimoCmdStr_ECF_Daruma(QByteArray& erro, QByteArray& aviso) override;
    int rStatusUltimoCmdInt_ECF_Daruma(int& erro, int& aviso) override;
    int eRetornarAvisoErroUltimoCMD_ECF_Daruma(QByteArray& aviso, QByteArray& erro) override;
    int eInterpretarErro_ECF_Daruma(int erro, QByteArray& texto) override;
    int eInterpretarAviso_ECF_Daruma(int aviso, QByteArray& texto) override;
    int rVerificarImpressoraLigada_ECF_Daruma() override;
    int confHabilitarHorarioVerao_ECF_Daruma() override;
    int confDesabilitarHorarioVerao_ECF_Daruma() override;
    int rLerAliquotas_ECF_Daruma(QByteArray& aliquotas) override;
    int iCFAbrir_ECF_Daruma(const QString& documento, const QString& nome, const QString& endereco) override;
    int iCFVender_ECF_Daruma(const QString& aliquota, const QString& quantidade, const QString& preco, const QString& ajuste, const QString& valorAjuste, const QString& codigo, const QString& unidade, const QString& descricao) override;
    int iCFLancarDescontoItem_ECF_Daruma(const QString& item, const QString& tipo, const QString& valor) override;
    int iCFCancelarUltimoItem_ECF_Daruma() override;
    int iCFCancelarItem_ECF_Daruma(const QString& item) override;
    int iCFCancelar_ECF_Daruma() override;
    int rCFSubTotal_ECF_Daruma(QByteArray& subtotal) override;
    int iCFTotalizarCupom_ECF_Daruma(const QString& tipo, const QString& valor) override;
    int iCFEfetuarPagamentoFormatado_ECF_Daruma(const QString& forma, const QString& valor) override;
    int iCFEncerrar_ECF_Daruma(const QString& adicional, const QString& mensagem) override;
    int rCFVerificarStatus_ECF_Daruma(QByteArray& status, int& estado) override;
    int iReducaoZ_ECF_Daruma(const QString& data, const QString& hora) override;
    int iLeituraX_ECF_Daruma() override;
    int rLeituraX_ECF_Daruma() override;
    int iMFLer_ECF_Daruma(const QString& inicial, const QString& final_) override;
    int iMFLerSerial_ECF_Daruma(const QString& inicial, const QString& final_) override;
    int rGerarEspelhoMFD_ECF_Daruma(const QString& tipo, const QString& inicial, const QString& final_) override;
    int rEfetuarDownloadMFD_ECF_Daruma(const QString& tipo, const QString& inicial, const QString& final_, const QString& arquivo) override;
    int rEfetuarDownloadMF_ECF_Daruma(const QString& arquivo) override;
    int rGerarRelatorio_ECF_Daruma(const QString& relatorio, const QString& tipo, const QString& inicial, const QString& final_) override;
    int rRetornarDadosReducaoZ_ECF_Daruma(QByteArray& dados) override;
    int iSangria_ECF_Daruma(const QString& valor, const QString& mensagem) override;
    int iSuprimento_ECF_Daruma(const QString& valor, const QString& mensagem) override;
    int iRGAbrirPadrao_ECF_Daruma() override;
    int iRGAbrirIndice_ECF_Daruma(int indice) override;
    int iRGImprimirTexto_ECF_Daruma(const QString& texto) override;
    int iRGFechar_ECF_Daruma() override;
    int iCCDAbrirSimplificado_ECF_Daruma(const QString& forma, const QString& parcelas, const QString& coo, const QString& valor) override;
    int iCCDImprimirTexto_ECF_Daruma(const QString& texto) override;
    int iCCDFechar_ECF_Daruma() override;
    int iCNFAbrir_ECF_Daruma(const QString& documento, const QString& nome, const QString& endereco) override;
    int iCNFReceber_ECF_Daruma(const QString& indice, const QString& valor, const QString& ajuste, const QString& valorAjuste) override;
    int iCNFTotalizarComprovantePadrao_ECF_Daruma() override;
    int iCNFEfetuarPagamentoFormatado_ECF_Daruma(const QString& forma, const QString& valor) override;
    int iCNFEncerrarPadrao_ECF_Daruma() override;
    int eAbrirGaveta_ECF_Daruma() override;
    int eAcionarGuilhotina_ECF_Daruma(const QString& tipo) override;
    int iImprimirCodigoBarras_ECF_Daruma(const QString& tipo, const QString& largura, const QString& altura, const QString& imprimirValor, const QString& codigo, const QString& orientacao, const QString& texto) override;

    QString registro(const QString& chave) const;

private:
    int comando(const QString& descricao, const std::function<StatusECF()>& acao);
    int leitura(const QString& descricao, QByteArray& buffer, const std::function<QString()>& resposta);
    QString separador() const;
    QString codigoAliquota(const QString& aliquota) const;
    std::optional<QString> informacao(const QString& indice) const;
    // A file the library writes into its files' folder (or the current one); false when it could not.
    bool grave(const QString& pasta, const QString& nome, const QStringList& linhas) const;

    StatusECF ultimo_;
    bool semResposta_ = false;
    QMap<QString, QString> registro_;
};
