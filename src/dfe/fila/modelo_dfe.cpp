#include "dfe/fila/modelo_dfe.h"

#include "common/arquivos_opcoes.h"
#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "dfe/fila/configuracao_dfe.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/fila/dfe_log.h"
#include "dfe/fila/opcoes_spooler.h"

#include <QFileInfo>

namespace {

const QString CaminhoConfiguracaoPDV = QStringLiteral(
    "Utilitários > Configurações > Módulo PDV > Módulo PDV/DFe");

QString semConfiguracao(const char* modelo) {
    return QStringLiteral("A configuração do modelo de documento selecionado (") + QLatin1String(modelo) +
           QStringLiteral("), não foi encontrada. Verifique se o módulo está corretamente configurado no sistema "
                          "Gerencial em:\r") + CaminhoConfiguracaoPDV;
}

QString semSerie(const char* modelo) {
    return QStringLiteral("NÃO foi possível obter a série da ") + QLatin1String(modelo) +
           QStringLiteral(" para emissão. Por favor, verifique se o PEMUPDV/SERVER está em execução e tente novamente");
}

bool existe(const char* nome) {
    const ArquivoOpcoes* a = ArquivoOpcoesPorNome(QString::fromLatin1(nome));
    const QString copia = a ? a->nomeCopia() : QString::fromLatin1(nome);
    return QFileInfo::exists(caminho(frmMain().PastaDados, copia));
}

bool recuse(const EscolhaModeloDFe& escolha, const QString& mensagem) {
    if (escolha.libereEntrada) escolha.libereEntrada();
    TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO!"), mensagem, bdOk, mrOk, 3, 0, 0);
    return false;
}

bool naoConfigurado(const QString& assunto) {
    return assunto.toUpper().trimmed() == QStringLiteral("NÃO CONFIGURADO NO PEMUGAS");
}

}  // namespace

bool DFe_SetDefinicaoModeloSelecionado(const EscolhaModeloDFe& escolha) {
    EstadoMain& m = frmMain();
    ConfiguracaoDFe& c = configDFe();
    c.DFeSerie = 0;
    static const char* const modelos[] = {"NFe", "SAT", "NFCe"};
    const char* modelo = m.TipoDFe >= 0 && m.TipoDFe <= 2 ? modelos[m.TipoDFe] : "";
    if (escolha.clienteIdentificado)
        DFe_GraveLog(m.MaquinaEmissoraDFe,
                     QStringLiteral("DFe_SetDefinicaoModeloSelecionado - Cliente selecionado: ") + escolha.clienteNome +
                         '(' + QString::number(escolha.clienteCodigo) + ')' +
                         QStringLiteral(" frmVendas_Main.ClienteSelected: T frmMain.CFG_DFe_Modelo: ") +
                         QLatin1String(modelo));
    switch (m.TipoDFe) {
    case 0:
        if (!c.NFeHabilitadaNoPDV)
            return recuse(escolha, QStringLiteral("A emissão de NFe não foi habilitada no sistema gerencial em:\r") +
                                       CaminhoConfiguracaoPDV);
        if (!existe("WC6169080.PEMU") || !existe("WC6169081.PEMU")) return recuse(escolha, semConfiguracao("NFe"));
        if (!CarregueSpoolerWC6169081(m.MaquinaEmissoraDFe)) return recuse(escolha, semSerie("NFe"));
        c.DFeSerie = spoolerNFe().Serie;
        c.DFeAmbiente = c.NFeAmbiente;
        c.DFeNomeCertificado = c.NFeNomeCertificado;
        c.DFeTipoCertificado = c.NFeTipoCertificado;
        c.DFeRegimeTributario = c.NFeRegimeTributario;
        break;
    case 2:
        if (!existe("WC6169069.PEMU") || !existe("WC6169070.PEMU")) return recuse(escolha, semConfiguracao("NFCe"));
        if (!CarregueSpoolerWC6169070(m.MaquinaEmissoraDFe)) return recuse(escolha, semSerie("NFCe"));
        c.DFeSerie = spoolerNFCe().Serie;
        c.DFeAmbiente = c.NFCeAmbiente;
        c.DFeNomeCertificado = c.NFCeNomeCertificado;
        c.DFeTipoCertificado = c.NFCeTipoCertificado;
        c.DFeRegimeTributario = c.NFCeRegimeTributario;
        c.DFeIdTokenCSC = c.NFCeIdTokenCSC;
        c.DFeCSC = c.NFCeCSC;
        break;
    case 1: {
        if (!existe("WC6169071.PEMU") && !existe("WC6169072.PEMU")) return recuse(escolha, semConfiguracao("SAT"));
        EstadoSpoolerDFe estado;
        DFe_Estacao_StatusSpooler(m.MaquinaEmissoraDFe, estado);
        QString digitos;
        for (const QChar ch : estado.satNumeroSerie)
            if (ch.isDigit()) digitos += ch;
        const qint64 serie = digitos.toLongLong();
        if (serie <= 0)
            return recuse(escolha, QStringLiteral("Não foi possível determinar o número de série do aparelho SAT "
                                                  "conectado ao SERVER. Verifique se o aparelho está conectado e "
                                                  "funcionando."));
        c.DFeSerie = int32_t(serie);
        m.NumeroSerieECF = estado.satNumeroSerie.trimmed().left(50);
        break;
    }
    default: break;
    }
    if ((m.TipoDFe == 0 || m.TipoDFe == 2) && naoConfigurado(c.DFeNomeCertificado))
        return recuse(escolha, semConfiguracao(modelo));
    if (escolha.mostreModelo) escolha.mostreModelo();
    return true;
}
