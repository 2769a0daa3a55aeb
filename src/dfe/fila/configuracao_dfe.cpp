#include "dfe/fila/configuracao_dfe.h"

#include "common/arquivos_opcoes.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/campos.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "dfe/spooler/config_spooler.h"
#include "server/estado_servidor.h"
#include "dfe/sat/sat_servidor.h"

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
QString DFe_PastaDFe() { return frmMain().PastaDFe(); }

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

namespace {

inline constexpr const char* NaoConfiguradoOpcoesDFe = "NÃO CONFIGURADO NO PEMUGAS";

// The working copy's data lines, a new share copy taken over first; an "EMPTY" copy is deleted.
bool LeiaOpcoesDFe(const QString& nome, QStringList& linhas) {
    const LeituraOpcoes l = CarregueArquivoOpcoes(nome);
    linhas = l.linhas;
    return l.lido();
}

QString ValorOpcaoDFe(const QStringList& linhas, const QString& chave) {
    for (const QString& l : linhas)
        if (l.startsWith(chave, Qt::CaseInsensitive)) return l.mid(chave.size()).trimmed();
    return {};
}

// "1" is production (0); anything else the test environment (1).
int AmbienteOpcaoDFe(const QStringList& linhas, const QString& chave) {
    return ValorOpcaoDFe(linhas, chave) == QLatin1String("1") ? 0 : 1;
}

}  // namespace

bool CarregueOpcoesNFCe() {
    ConfiguracaoDFe& c = configDFe();
    EstadoServidor& e = estadoServidor();
    c.NFCeAmbiente = 1;
    c.NFCeNomeCertificado = c.NFCeNumeroSerieCertificado = QString::fromUtf8(NaoConfiguradoOpcoesDFe);
    c.NFCeIdTokenCSC.clear();
    c.NFCeCSC.clear();
    c.NFCeTipoCertificado = c.NFCeRegimeTributario = 0;
    c.SolicitarDadosConsumidor = false;
    e.OpcoesNFCeCarregadas = false;
    e.LimiteFalhasEmissaoNFCe = e.MinutosMaximosContingencia = 0;
    QStringList l;
    if (!LeiaOpcoesDFe(QStringLiteral("WC6169069.PEMU"), l)) return false;
    c.NFCeNomeCertificado = ValorOpcaoDFe(l, QStringLiteral("OP69_CertificadoDigital_SubjectName="));
    c.NFCeNumeroSerieCertificado = ValorOpcaoDFe(l, QStringLiteral("OP69_CertificadoDigital_NumeroSerie="));
    c.NFCeAmbiente = AmbienteOpcaoDFe(l, QStringLiteral("OP69_Ambiente="));
    c.NFCeIdTokenCSC = ValorOpcaoDFe(l, QStringLiteral("Op69_IdToken="));
    c.NFCeCSC = ValorOpcaoDFe(l, QStringLiteral("Op69_CSC="));
    c.NFCeTipoCertificado = int16_t(ValorOpcaoDFe(l, QStringLiteral("OP69_TipoCertificado=")).toInt());
    c.NFCeRegimeTributario = int16_t(ValorOpcaoDFe(l, QStringLiteral("OP69_RegimeTributario=")).toInt());
    c.SolicitarDadosConsumidor =
        ValorOpcaoDFe(l, QStringLiteral("OP69_SolicitarDadosDoConsumidorNoFechamentoCupom=")).toUpper() == u"T";
    e.OpcoesNFCeCarregadas = true;
    e.LimiteFalhasEmissaoNFCe = 1;
    e.MinutosMaximosContingencia = 10;
    return true;
}

bool CarregueOpcoesNFe() {
    ConfiguracaoDFe& c = configDFe();
    c.NFeAmbiente = 1;
    c.NFeNomeCertificado = c.NFeNumeroSerieCertificado = QString::fromUtf8(NaoConfiguradoOpcoesDFe);
    c.NFeTipoCertificado = c.NFeRegimeTributario = 0;
    c.NFeHabilitadaNoPDV = false;
    QStringList l;
    if (!LeiaOpcoesDFe(QStringLiteral("WC6169080.PEMU"), l)) return false;
    c.NFeNomeCertificado = ValorOpcaoDFe(l, QStringLiteral("OP80_CertificadoDigital_SubjectName="));
    c.NFeNumeroSerieCertificado = ValorOpcaoDFe(l, QStringLiteral("OP80_CertificadoDigital_NumeroSerie="));
    c.NFeAmbiente = AmbienteOpcaoDFe(l, QStringLiteral("OP80_Ambiente="));
    c.NFeTipoCertificado = int16_t(ValorOpcaoDFe(l, QStringLiteral("OP80_TipoCertificado=")).toInt());
    c.NFeRegimeTributario = int16_t(ValorOpcaoDFe(l, QStringLiteral("OP80_RegimeTributario=")).toInt());
    c.NFeHabilitadaNoPDV = ValorOpcaoDFe(l, QStringLiteral("OP80_HabilitarUsoNoPDV=")).toUpper() == QLatin1String("T");
    return true;
}

bool CarregueOpcoesNotaSegura() {
    ConfiguracaoDFe& c = configDFe();
    c.NotaSeguraAtivada = false;
    c.NotaSeguraLogin.clear();
    c.NotaSeguraSenha.clear();
    QStringList l;
    if (!LeiaOpcoesDFe(QStringLiteral("WC6169093.PEMU"), l) || l.isEmpty()) return false;
    c.NotaSeguraAtivada = ValorOpcaoDFe(l, QStringLiteral("OP93_NOTASEGURA_ATIVADA=")).toUpper() == QLatin1String("T");
    c.NotaSeguraLogin = ValorOpcaoDFe(l, QStringLiteral("OP93_NOTASEGURA_LOGIN="));
    c.NotaSeguraSenha = ValorOpcaoDFe(l, QStringLiteral("OP93_NOTASEGURA_SENHA="));
    return true;
}

void CarregueOpcoesDFe() {
    CarregueOpcoesNFCe();
    CarregueOpcoesNFe();
    CarregueOpcoesNotaSegura();
    if (frmMain().ModoSAT()) CarregueOpcoesSAT();
}

bool CarregueOpcoesSAT() {
    EstadoMain& m = frmMain();
    QString& assinatura = configSpooler().AssinaturaAC;
    assinatura.clear();
    QStringList l;
    if (!LeiaOpcoesDFe(QStringLiteral("WC6169072.PEMU"), l)) return false;
    bool achou = false;
    for (const QString& linha : l) {
        if (!linha.startsWith(QLatin1String("SIGNAC="))) continue;
        achou = true;
        QStringList campos;
        SepareCamposMinimo(DelimitadorCampos, linha.mid(7), campos, 5);
        assinatura = campos.value(0).trimmed();
        const bool demo = QFileInfo::exists(encontreArquivo(m.PastaPrograma, QStringLiteral("SAT.DEMO")));
        if (!demo && m.ModoSAT() && assinatura.size() != 344) {
            assinatura.clear();
            MostreErro(QStringLiteral("ATENÇÃO\r\rO campo de ASSINATURA DA SOFTWARE-HOUSE, necessário para emissão dos "
                                      "documentos eletrônicos via SAT não foi configurado corretamente! Informe ao "
                                      "responsável este erro solicitando que revise as configurações no módulo GERENCIAL."));
        }
        break;
    }
    return achou;
}

bool CarregueSpoolerWC6169071(const QString& maquina) {
    EstadoServidor& e = estadoServidor();
    e.MaquinaSpoolerSAT = QStringLiteral("FALTA CFG");
    QStringList l;
    if (LeiaOpcoesDFe(QStringLiteral("WC6169071.PEMU"), l))
        for (const QString& linha : l) {
            if (!linha.startsWith(QLatin1String("SPOOLER="))) continue;
            QStringList campos;
            SepareCamposMinimo(DelimitadorCampos, linha.mid(linha.indexOf(u'=') + 1), campos, 5);
            if (campos[0] != maquina) continue;
            e.MaquinaSpoolerSAT = maquina;
            CodigoAtivacaoSAT() = campos[2].trimmed();
            e.FabricanteSAT = DFe_CodigoDoFabricanteSAT(DFe_FabricanteSATDoCodigo(campos[4].trimmed().toInt()));
            return true;
        }
    if (frmMain().ModoSAT())
        MostreErro(QStringLiteral("ATENÇÃO\r\rA máquina \"") + maquina +
                   QStringLiteral("\" NÃO foi definida nas configurações do módulo gerencial como SERVIDORA dos PDVs para "
                                  "emissão de documentos fiscais! Por favor, informe este erro para a administração para "
                                  "que as configurações sejam definidas corretamente!"));
    return false;
}
