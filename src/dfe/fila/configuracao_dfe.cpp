#include "dfe/fila/configuracao_dfe.h"

#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/relogio.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

ConfiguracaoDFe& configDFe() {
    static ConfiguracaoDFe c;
    return c;
}

QString DFe_PastaNFCe() { return comBarra(caminho(frmMain().PastaPrograma, QStringLiteral("NFCE"))); }
QString DFe_PastaNFe() { return comBarra(caminho(frmMain().PastaPrograma, QStringLiteral("NFE"))); }
QString DFe_PastaDFe() { return comBarra(caminho(frmMain().PastaPrograma, QStringLiteral("DFE"))); }

namespace {

QString somenteDigitosConfiguracao(const QString& texto) {
    QString s;
    for (const QChar c : texto)
        if (c.isDigit()) s += c;
    return s;
}

QString monteConfiguracaoDFe(bool nfce, int versaoLayout) {
    const EstadoMain& m = frmMain();
    const ConfiguracaoDFe& c = configDFe();
    const QString pasta = nfce ? DFe_PastaNFCe() : DFe_PastaNFe();
    const QString prefixo = nfce ? QStringLiteral("nfce") : QStringLiteral("nfe");
    const QString mes = relogio().agora().toString(QStringLiteral("yyyy-MM")) + '/';
    const QString pastaLog = pasta + QStringLiteral("LOG/") + mes;
    const QString pastaErros = pasta + QStringLiteral("ERROS/") + mes;
    const QString pastaDestinatario = pasta + QStringLiteral("XMLDESTINATARIO/") + mes;

    QStringList l;
    l << QStringLiteral("Ambiente=") + QString::number(DFe_AmbienteDoTipo(uint8_t(nfce ? c.NFCeAmbiente : c.NFeAmbiente)))
      << QStringLiteral("CNPJ=") + somenteDigitosConfiguracao(m.CNPJ) << QStringLiteral("UF=") + m.UF
      << QStringLiteral("PinCode=")
      << QStringLiteral("ArquivoServidoresHom=") + pasta + prefixo + QStringLiteral("ServidoresHom.ini")
      << QStringLiteral("ArquivoServidoresProd=") + pasta + prefixo + QStringLiteral("ServidoresProd.ini")
      << QStringLiteral("DiretorioLog=") + pastaLog << QStringLiteral("DiretorioLogErro=") + pastaErros
      << QStringLiteral("DiretorioEsquemas=") + pasta + QStringLiteral("Esquemas/")
      << QStringLiteral("DiretorioTemplates=") + pasta + QStringLiteral("Templates/")
      << QStringLiteral("DiretorioTemporario=") + pasta + QStringLiteral("TEMP/")
      << QStringLiteral("DiretorioXmlDestinatario=") + pastaDestinatario
      << QStringLiteral("TipoCertificado=") + QString::number(nfce ? c.NFCeTipoCertificado : c.NFeTipoCertificado)
      << QStringLiteral("NomeCertificado=") + (nfce ? c.NFCeNomeCertificado : c.NFeNomeCertificado);
    if (nfce)
        l << QStringLiteral("CFG_NFCe_Cliente_IdToken=") + c.NFCeIdTokenCSC
          << QStringLiteral("CFG_NFCe_Cliente_CSC=") + c.NFCeCSC;
    l << QStringLiteral("VersaoManual=") + (versaoLayout == 0 ? QStringLiteral("310") : QStringLiteral("400"))
      << QStringLiteral("NotaSegura_Enviar=") + (c.NotaSeguraAtivada ? QStringLiteral("T") : QStringLiteral("F"))
      << QStringLiteral("NotaSegura_Login=") + c.NotaSeguraLogin
      << QStringLiteral("NotaSegura_Senha=") + c.NotaSeguraSenha;
    if (nfce && !QFileInfo::exists(encontreArquivo(m.PastaPrograma, QStringLiteral("infRespTec.CSRT.off"))))
        l << QStringLiteral("CFG_NFCe_ResponsavelTecnico_idCSRT=") + c.IdCSRT.trimmed()
          << QStringLiteral("CFG_NFCe_ResponsavelTecnico_CSRT=") + c.CSRT.trimmed();
    l << QStringLiteral("VersaoSistemaPDV=") + m.VersaoSistema;
    for (const QString& p : {pastaLog, pastaErros, pastaDestinatario}) QDir().mkpath(p);
    return l.join(QStringLiteral("\r\n"));
}

}  // namespace

QString NFCe_MonteConfiguracao(int versaoLayout) { return monteConfiguracaoDFe(true, versaoLayout); }
QString NFe_MonteConfiguracao(int versaoLayout) { return monteConfiguracaoDFe(false, versaoLayout); }

QString DFe_MonteConfiguracao(int tipo, bool versaoLayoutNova) {
    const int versao = versaoLayoutNova ? 1 : 0;
    switch (tipo) {
    case 0:
    case 3: return NFe_MonteConfiguracao(versao);
    case 2:
    case 5: return NFCe_MonteConfiguracao(versao);
    default: return {};
    }
}

QString DFe_NomeArquivoConfiguracaoTemporario() {
    static QElapsedTimer desdeInicio;
    if (!desdeInicio.isValid()) desdeInicio.start();
    const QString pasta = comBarra(frmMain().PastaTemp);
    qint64 tique = relogio().milissegundos() + desdeInicio.elapsed();
    QString nome;
    // Two files asked for within one tick must not share a name.
    do nome = pasta + QStringLiteral("NFCe_") + QString::number(tique++) + QStringLiteral(".conf");
    while (QFileInfo::exists(nome));
    return nome;
}

QString DFe_GraveConfiguracaoTemporaria(const QString& configuracao) {
    QDir().mkpath(frmMain().PastaTemp);
    const QString nome = DFe_NomeArquivoConfiguracaoTemporario();
    QFile f(nome);
    // It carries the CSC and passwords: created for this user alone, never made readable first.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return {};
    const QByteArray bytes = Codec::paraWin1252(configuracao);
    const bool ok = f.write(bytes) == bytes.size() && f.flush();
    f.close();
    if (!ok) {
        QFile::remove(nome);
        return {};
    }
    return nome;
}
