#include "partners/scanntech/scanntech.h"

#include "common/caminhos.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/desktop.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "partners/scanntech/biblioteca_marketplace.h"
#include "server/links/frmclient_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

bool g_iniciada = false;
int g_respostaInicio = -1;

bool ativa() {
    const EstadoMain& m = frmMain();
    return m.IntegracaoScannTechAtiva && m.ModoSAT();
}

QString opcao(const QStringList& linhas, const char* chave) {
    const QString k = QString::fromLatin1(chave);
    for (const QString& l : linhas)
        if (l.trimmed().startsWith(k, Qt::CaseInsensitive)) return l.trimmed().mid(k.size());
    return {};
}

// The texts go into an XML element: escaped, so an option cannot add elements of its own.
QString elemento(const char* nome, const QString& valor) {
    const QString n = QString::fromLatin1(nome);
    return QStringLiteral(" <") + n + u'>' + valor.toHtmlEscaped() + QStringLiteral("</") + n + u'>';
}

}  // namespace

QString PastaScannTech() {
    return QDir::toNativeSeparators(caminho(frmMain().PastaPrograma, QStringLiteral("ScannTech")) + u'/');
}

bool IntegracaoScannTechConfigurada(const QString& pastaPrograma, const QStringList& opcoesGerais) {
    if (!QFile::exists(encontreArquivo(pastaPrograma, QStringLiteral("SCANNTECH.ON")))) return false;
    if (opcao(opcoesGerais, "OP91_INTEGRACAO_SCANNTECH_ATIVA=") != QLatin1String("T")) return false;
    QDir().mkpath(PastaScannTech());
    ScannTech_GraveConfiguracao(opcoesGerais);
    return true;
}

bool ScannTech_GraveConfiguracao(const QStringList& opcoesGerais) {
    const QString pasta = PastaScannTech();
    const QString xml = pasta + QStringLiteral("XML") + QDir::separator();
    const auto sub = [&](const char* nome) { return xml + QString::fromLatin1(nome); };
    const QStringList linhas = {
        QStringLiteral("<config>"),
        elemento("URL", QStringLiteral("https://test-parceiros.scanntech.com/api-minoristas/api/v2")),
        QStringLiteral(" <fabricante>fabricante</fabricante>"),
        QStringLiteral(" <modelo>modelo</modelo>"),
        elemento("chave_acesso", QStringLiteral("60283715940062")),
        elemento("caminho_xml_envio", sub("envio")),
        elemento("caminho_xml_enviados", sub("enviados")),
        elemento("caminho_xml_erro", sub("erro")),
        elemento("caminho_log_erros", sub("erros")),
        elemento("caminho_xml_promocoes", sub("promos")),
        QStringLiteral(" <retentativas_envio>1</retentativas_envio>"),
        QStringLiteral(" <retentativas_promocoes>1</retentativas_promocoes>"),
        elemento("cnpj_empresa", QStringLiteral("00000000000191")),
        elemento("id_empresa", opcao(opcoesGerais, "OP91_IDENTIFICADOR_EMPRESA=")),
        elemento("local", opcao(opcoesGerais, "OP91_LOCAL_EMPRESA=")),
        elemento("usuario", opcao(opcoesGerais, "OP91_USUARIO_WS=")),
        elemento("senha", opcao(opcoesGerais, "OP91_SENHA_WS=")),
        QStringLiteral(" <tempo_consulta_promocoes>10</tempo_consulta_promocoes>"),
        QStringLiteral(" <ultima_consulta_realizada>2017-03-15T18:24:06.916-0300</ultima_consulta_realizada>"),
        QStringLiteral(" <tempo_consulta_empresa>60</tempo_consulta_empresa>"),
        QStringLiteral(" <timeout_comunicacao_ms>10000</timeout_comunicacao_ms>"),
        QStringLiteral(" <pdv_version>1</pdv_version>"),
        QStringLiteral(" <backend_version>0.3.0.43</backend_version>"),
        QStringLiteral(" <numero_caixa>001</numero_caixa>"),
        QStringLiteral(" <tempo_envio_vendas>1</tempo_envio_vendas>"),
        QStringLiteral(" <habilita_logs>1</habilita_logs>"),
        QStringLiteral(" <delimitador_promocao>;</delimitador_promocao>"),
        QStringLiteral(" <armazenar_xmls_erro>30</armazenar_xmls_erro>"),
        QStringLiteral(" <armazenar_xmls_enviados>30</armazenar_xmls_enviados>"),
        QStringLiteral(" <armazenar_logs>30</armazenar_logs>"),
        QStringLiteral(" <execucao>0</execucao>"),
        QStringLiteral("</config>"),
    };
    // The library reads the password from this file: only the station's own user may.
    QSaveFile f(pasta + QStringLiteral("config.xml"));
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(Codec::paraWin1252(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    if (!f.commit()) return false;
    QFile::setPermissions(pasta + QStringLiteral("config.xml"), QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

BibliotecaMarketplace& bibliotecaMarketplace() {
    static BibliotecaMarketplace b;
    return b;
}

void ScannTech_Inicialize() {
    g_iniciada = false;
    if (!ativa()) return;
    BibliotecaMarketplace& b = bibliotecaMarketplace();
    if (!b.carregada() && !b.carregue(caminho(frmMain().PastaPrograma, QStringLiteral("marketplace"))) &&
        !b.carregue(caminho(QCoreApplication::applicationDirPath(), QStringLiteral("marketplace"))))
        return;  // a failed start is silent: the sales go on without promotions
    g_respostaInicio = b.MarketplaceInitialize(Codec::paraWin1252(PastaScannTech() + QStringLiteral("config.xml")));
    g_iniciada = g_respostaInicio == 0;
}

void ScannTech_Finalize() {
    g_iniciada = false;
    g_respostaInicio = -1;
    if (!ativa()) return;
    bibliotecaMarketplace().MarketplaceShutdown();
}

bool ScannTech_Iniciada() { return g_iniciada; }

void ScannTech_ConsulteDescontos(const QString& xml, QString& resposta) {
    resposta.clear();
    if (!ativa()) return;
    TfrmClient_Server::MostreMensagem(QStringLiteral("Consultando webservice para descontos promocionais..."));
    const QByteArray documento = xml.toUtf8();
    for (int tentativa = 1; tentativa <= 3; ++tentativa) {
        resposta = Codec::deWin1252(bibliotecaMarketplace().MarketplacePreAnaliseXml(documento));
        if (resposta.startsWith(QLatin1String("[SEM PROMO]")) || !resposta.startsWith(u'[')) break;
        if (tentativa == 3) break;
        AguardeMilissegundos(1000);
        TfrmClient_Server::MostreProgresso(tentativa * 100 / 3);
    }
    TfrmClient_Server::MostreMensagem(QString());
}

bool ScannTech_GraveDescontos(const QStringList& linhas, const QString& chaveAcesso) {
    if (linhas.isEmpty() || !frmMain().IntegracaoScannTechAtiva || !frmMain().BDServerConectado) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!q) return false;
    for (const QString& linha : linhas) {
        QStringList c;
        SepareCamposMinimo(DelimitadorCampos, linha, c, 5);
        q->feche();
        q->definaSQL({QStringLiteral("update"), QStringLiteral("or"),
                      QStringLiteral("insert into SCANNTECH_DESC(NUMERO_DO_ITEM, CHAVE_ACESSO, PRODUTO_CODPEMU, "
                                     "VALOR_DESCONTO, QTD_DESCONTO)"),
                      QStringLiteral("values (:NUMERO_DO_ITEM,"), QStringLiteral("        :CHAVE_ACESSO,"),
                      QStringLiteral("        :PRODUTO_CODPEMU,"), QStringLiteral("        :VALOR_DESCONTO,"),
                      QStringLiteral("        :QTD_DESCONTO)"),
                      QStringLiteral("matching(NUMERO_DO_ITEM, CHAVE_ACESSO, PRODUTO_CODPEMU)")});
        q->parametro(QStringLiteral("NUMERO_DO_ITEM"), int32_t(TextoToInteiro(c[0])));
        q->parametro(QStringLiteral("CHAVE_ACESSO"), chaveAcesso);
        q->parametro(QStringLiteral("PRODUTO_CODPEMU"), int32_t(TextoToInteiro(c[2])));
        q->parametro(QStringLiteral("VALOR_DESCONTO"), TextoToValor(c[3]));
        q->parametro(QStringLiteral("QTD_DESCONTO"), TextoToValor(c[4]));
        if (!BD().FB_EXECSQLPROTECTED_Query(*q, *t)) break;
    }
    return false;
}
