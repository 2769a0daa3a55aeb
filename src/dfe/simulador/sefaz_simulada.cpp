#include "dfe/simulador/sefaz_simulada.h"

#include "common/leitor_http.h"
#include "dfe/simulador/regras_sefaz.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTextStream>

namespace {

constexpr const char* NsNFe = "http://www.portalfiscal.inf.br/nfe";
constexpr const char* NsWsdl = "http://www.portalfiscal.inf.br/nfe/wsdl/";
constexpr const char* NsSoap12 = "http://www.w3.org/2003/05/soap-envelope";
constexpr const char* VersaoAplicativo = "SEFAZ-SIMULADA-1.0";
constexpr int TamanhoMaximoPedido = 4 * 1024 * 1024;

QString Esc(const QString& t) { return t.toHtmlEscaped(); }

QString Tag(const char* nome, const QString& valor) {
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(nome), Esc(valor));
}

int DigitoChaveSefaz(const QString& base43) {
    int soma = 0, peso = 2;
    for (qsizetype i = base43.size() - 1; i >= 0; --i) {
        soma += base43[i].digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

bool SoDigitosSefaz(const QString& t) {
    for (QChar c : t)
        if (!c.isDigit()) return false;
    return !t.isEmpty();
}

QString TextoDenegacao(int cStat) {
    switch (cStat) {
    case 301: return QStringLiteral("Uso Denegado: Irregularidade fiscal do emitente");
    case 302: return QStringLiteral("Uso Denegado: Irregularidade fiscal do destinatário");
    default: return QStringLiteral("Uso Denegado");
    }
}

QString TextoStatus(int cStat) {
    switch (cStat) {
    case 108: return QStringLiteral("Serviço Paralisado Momentaneamente (curto prazo)");
    case 109: return QStringLiteral("Serviço Paralisado sem Previsão");
    default: return QStringLiteral("Serviço em Operação");
    }
}

}  // namespace

struct SefazSimulada::Conexao {
    QPointer<QSslSocket> socket;
    QPointer<LeitorHttp> leitor;  // its requests, one at a time: a held or delayed one keeps the next waiting
    QString cnpjTls;
};

SefazSimulada::SefazSimulada(const QString& pastaEstado, const QString& pastaCertificados,
                             const QString& pastaEsquemas, QObject* pai)
    : QObject(pai),
      pastaEstado_(pastaEstado),
      pastaCertificados_(pastaCertificados),
      verificador_(pastaEsquemas, QDir(pastaCertificados).filePath(QStringLiteral("ac.pem"))) {
    QDir().mkpath(pastaEstado_);
    QDir(pastaEstado_).mkpath(QStringLiteral("DOCUMENTOS"));
    QDir(pastaEstado_).mkpath(QStringLiteral("INUTILIZACOES"));
    QDir(pastaEstado_).mkpath(QStringLiteral("JORNAL"));
    QDir(pastaEstado_).mkpath(QStringLiteral("TARDIOS"));
    carregueEstado();
    vigiaRoteiro_.setInterval(200);
    connect(&vigiaRoteiro_, &QTimer::timeout, this, &SefazSimulada::verifiqueConexaoRoteiro);
}

SefazSimulada::~SefazSimulada() { pare(); }

bool SefazSimulada::inicie(quint16 porta, QString& erro) {
    if (!verificador_.pronto()) {
        erro = QStringLiteral("autoridade de teste ou xmlsec indisponivel");
        return false;
    }
    const QDir certs(pastaCertificados_);
    QFile fcert(certs.filePath(QStringLiteral("sefaz.pem"))), fchave(certs.filePath(QStringLiteral("sefaz.key")));
    if (!fcert.open(QIODevice::ReadOnly) || !fchave.open(QIODevice::ReadOnly)) {
        erro = QStringLiteral("certificado sefaz.pem/sefaz.key ausente em %1").arg(pastaCertificados_);
        return false;
    }
    tls_ = QSslConfiguration::defaultConfiguration();
    tls_.setLocalCertificate(QSslCertificate(fcert.readAll(), QSsl::Pem));
    tls_.setPrivateKey(QSslKey(fchave.readAll(), QSsl::Rsa, QSsl::Pem));
    tls_.setCaCertificates(QSslCertificate::fromPath(certs.filePath(QStringLiteral("ac.pem"))));
    tls_.setPeerVerifyMode(QSslSocket::VerifyPeer);  // only the test authority's clients
    servidor_ = new QSslServer(this);
    servidor_->setSslConfiguration(tls_);
    connect(servidor_, &QSslServer::pendingConnectionAvailable, this, &SefazSimulada::aceite);
    connect(servidor_, &QSslServer::errorOccurred, this,
            [this](QSslSocket* s, QAbstractSocket::SocketError e) {
                if (e == QAbstractSocket::SslHandshakeFailedError)
                    jornal(QStringLiteral("TLS"), QStringLiteral("TLS-RECUSADO"), {}, {}, s->errorString());
            });
    if (!servidor_->listen(QHostAddress::LocalHost, porta)) {
        erro = servidor_->errorString();
        return false;
    }
    porta_ = servidor_->serverPort();
    QSaveFile f(QDir(pastaEstado_).filePath(QStringLiteral("PORTA")));
    if (f.open(QIODevice::WriteOnly)) {
        f.write(QByteArray::number(porta_) + '\n');
        f.commit();
    }
    vigiaRoteiro_.start();
    verifiqueConexaoRoteiro();
    return true;
}

void SefazSimulada::pare() {
    vigiaRoteiro_.stop();
    if (servidor_) servidor_->close();
    for (auto& [socket, c] : conexoes_)
        if (c->socket) {
            c->socket->disconnect(this);
            c->socket->abort();
            c->socket->deleteLater();
        }
    conexoes_.clear();
}

void SefazSimulada::verifiqueConexaoRoteiro() {
    if (!servidor_) return;
    const bool recusar = conexaoRecusada();
    if (recusar && servidor_->isListening()) {
        servidor_->close();
        jornal(QStringLiteral("CONEXAO"), QStringLiteral("RECUSANDO"));
    } else if (!recusar && !servidor_->isListening()) {
        if (servidor_->listen(QHostAddress::LocalHost, porta_))
            jornal(QStringLiteral("CONEXAO"), QStringLiteral("ACEITANDO"));
    }
}

void SefazSimulada::aceite() {
    while (servidor_->hasPendingConnections()) {
        auto* socket = qobject_cast<QSslSocket*>(servidor_->nextPendingConnection());
        if (!socket) continue;
        auto c = std::make_unique<Conexao>();
        c->socket = socket;
        c->cnpjTls = VerificadorSefaz::CnpjDoNomeComum(
            socket->peerCertificate().subjectInfo(QSslCertificate::CommonName).value(0));
        Conexao* bruto = c.get();
        c->leitor = new LeitorHttp(socket, {64 * 1024, TamanhoMaximoPedido, 30000});
        connect(c->leitor, &LeitorHttp::pedido, this, [this, bruto](const PedidoHttp& p) { leia(bruto, p); });
        connect(c->leitor, &LeitorHttp::recusado, this, [this](int status, const QString& motivo) {
            jornal(QStringLiteral("HTTP"), QStringLiteral("FALHA"), {}, {}, QString::number(status) + u' ' + motivo);
        });
        conexoes_[socket] = std::move(c);
        connect(socket, &QSslSocket::disconnected, this, [this, socket] {
            conexoes_.erase(socket);
            socket->deleteLater();
        });
    }
}

void SefazSimulada::leia(Conexao* c, const PedidoHttp& pedido) {
    if (!c->socket) return;
    if (pedido.metodo != "POST") {
        responda(c, 405, {}, true);
        return;
    }
    atenda(c, pedido.alvo, pedido.corpo);
}

void SefazSimulada::atenda(Conexao* c, const QByteArray& caminho, const QByteArray& corpo) {
    QString servico = QString::fromUtf8(caminho).section(u'?', 0, 0).section(u'/', -1);
    if (servico.endsWith(QLatin1String(".asmx"))) servico.chop(5);
    const int seq = jornal(servico, QStringLiteral("PEDIDO"));
    guardeCorpo(seq, "pedido", corpo);

    auto falhe = [&](const QString& motivo) {
        const QByteArray falha =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope xmlns:soap12=\"%1\">"
                           "<soap12:Body><soap12:Fault><soap12:Code><soap12:Value>soap12:Sender</soap12:Value>"
                           "</soap12:Code><soap12:Reason><soap12:Text xml:lang=\"pt\">%2</soap12:Text>"
                           "</soap12:Reason></soap12:Fault></soap12:Body></soap12:Envelope>")
                .arg(QLatin1String(NsSoap12), Esc(motivo))
                .toUtf8();
        jornal(servico, QStringLiteral("FALHA"), {}, {}, motivo);
        guardeCorpo(seq, "resposta", falha);
        responda(c, 500, falha, false);
    };

    DocXml envelope = LeiaXmlSefaz(corpo);
    xmlNodePtr raiz = envelope ? xmlDocGetRootElement(envelope.get()) : nullptr;
    xmlNodePtr dados = CaminhoSefaz(raiz, {"Body", "nfeDadosMsg"});
    if (!raiz || !raiz->ns || !xmlStrEqual(raiz->ns->href, BAD_CAST NsSoap12) || !dados)
        return falhe(QStringLiteral("envelope SOAP 1.2 invalido"));
    const QByteArray nsEsperado = QByteArray(NsWsdl) + servico.toUtf8();
    if (!dados->ns || !xmlStrEqual(dados->ns->href, BAD_CAST nsEsperado.constData()))
        return falhe(QStringLiteral("nfeDadosMsg fora do namespace %1").arg(QString::fromUtf8(nsEsperado)));
    xmlNodePtr mensagem = dados->children;
    while (mensagem && mensagem->type != XML_ELEMENT_NODE) mensagem = mensagem->next;
    if (!mensagem || !mensagem->ns || !xmlStrEqual(mensagem->ns->href, BAD_CAST NsNFe))
        return falhe(QStringLiteral("mensagem ausente"));

    // The message alone, as it was signed: no namespace of the envelope may reach its
    // canonical form (a copy by libxml2 may declare spare prefixes on the root, which would).
    xmlUnlinkNode(mensagem);
    xmlDOMWrapReconcileNamespaces(nullptr, mensagem, 0);
    const QByteArray texto = EscrevaXmlSefaz(mensagem);
    xmlFreeNode(mensagem);
    DocXml doc = LeiaXmlSefaz(texto);
    mensagem = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!mensagem) return falhe(QStringLiteral("mensagem ilegivel"));

    Resposta r;
    if (servico == QLatin1String("NFeAutorizacao4"))
        r = autorizacao(mensagem, doc.get(), c->cnpjTls);
    else if (servico == QLatin1String("NFeRetAutorizacao4"))
        r = retornoAutorizacao(mensagem);
    else if (servico == QLatin1String("NFeConsultaProtocolo4"))
        r = consultaProtocolo(mensagem);
    else if (servico == QLatin1String("NFeRecepcaoEvento4"))
        r = evento(mensagem, doc.get(), c->cnpjTls);
    else if (servico == QLatin1String("NFeInutilizacao4"))
        r = inutilizacao(mensagem, doc.get(), c->cnpjTls);
    else if (servico == QLatin1String("NFeStatusServico4"))
        r = statusServico();
    else
        return falhe(QStringLiteral("servico desconhecido: %1").arg(servico));

    if (r.modo == Resposta::SemResposta) {
        jornal(servico, r.retido ? QStringLiteral("RETIDO") : QStringLiteral("SEM-RESPOSTA"), r.numero, r.chave, r.cStat);
        return;
    }
    if (!r.hostil.isEmpty()) return respondaHostil(c, servico, seq, r);
    if (r.modo == Resposta::Perdida) {
        jornal(servico, QStringLiteral("RESPOSTA-PERDIDA"), r.numero, r.chave, r.cStat);
        c->socket->abort();
        return;
    }
    const QByteArray resposta =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope xmlns:soap12=\"%1\">"
                       "<soap12:Body><nfeResultMsg xmlns=\"%2%3\">")
            .arg(QLatin1String(NsSoap12), QLatin1String(NsWsdl), servico)
            .toUtf8() +
        r.corpo + "</nfeResultMsg></soap12:Body></soap12:Envelope>";
    auto envie = [this, c, servico, resposta, r, seq] {
        jornal(servico, QStringLiteral("RESPONDIDO"), r.numero, r.chave, r.cStat);
        guardeCorpo(seq, "resposta", resposta);
        responda(c, 200, resposta, false);
    };
    if (r.atrasoS > 0) {
        QPointer<QSslSocket> socket = c->socket;
        QTimer::singleShot(r.atrasoS * 1000, this, [this, socket, envie] {
            if (socket && conexoes_.count(socket.data())) envie();
        });
        return;
    }
    envie();
}

void SefazSimulada::responda(Conexao* c, int codigoHttp, const QByteArray& corpo, bool fechar) {
    if (!c->socket || !c->leitor) return;
    c->leitor->responda(codigoHttp, corpo.isEmpty() ? QByteArray() : QByteArray("application/soap+xml; charset=utf-8"),
                        corpo, fechar);
}

// ---- Hostile answers ----

QByteArray SefazSimulada::envelopeHostil(const Resposta& r, const QString& servico, const QByteArray& honesta) {
    QByteArray corpo = r.corpo;
    const QByteArray abertura = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope xmlns:soap12=\"" +
                                QByteArray(NsSoap12) + "\"><soap12:Body><nfeResultMsg xmlns=\"" + QByteArray(NsWsdl) +
                                servico.toUtf8() + "\">";
    const QByteArray fecho = "</nfeResultMsg></soap12:Body></soap12:Envelope>";
    if (r.hostil == QLatin1String("outra-chave") && r.chave.size() == 44) {
        // The key of another document: its last digit of the numeric code changed.
        QString outra = r.chave;
        outra[42] = QChar(u'0' + (outra[42].digitValue() + 1) % 10);
        corpo.replace("<chNFe>" + r.chave.toUtf8() + "</chNFe>", "<chNFe>" + outra.toUtf8() + "</chNFe>");
        return abertura + corpo + fecho;
    }
    if (r.hostil == QLatin1String("outro-digval")) {
        // The protocol of the key sent, its digest that of another content.
        static const QRegularExpression digVal(QStringLiteral("<digVal>([^<]*)</digVal>"));
        QString t = QString::fromUtf8(corpo);
        t.replace(digVal, QStringLiteral("<digVal>") + QString::fromLatin1(QByteArray(20, '\x5a').toBase64()) +
                              QStringLiteral("</digVal>"));
        return abertura + t.toUtf8() + fecho;
    }
    if (r.hostil == QLatin1String("sem-protocolo")) {
        const qsizetype ini = corpo.indexOf("<protNFe"), fim = corpo.indexOf("</protNFe>");
        if (ini >= 0 && fim > ini) corpo.remove(ini, fim + 10 - ini);
        corpo.replace("<cStat>104</cStat><xMotivo>Lote processado</xMotivo>",
                      "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>");
        return abertura + corpo + fecho;
    }
    if (r.hostil == QLatin1String("prefixos")) {
        // Every element of the message under the prefix "nfe", spare declarations, and a cStat of
        // no namespace and one of another namespace where no message is.
        QString t = QString::fromUtf8(corpo);
        static const QRegularExpression marca(QStringLiteral("<(/?)([A-Za-z])"));
        t.replace(marca, QStringLiteral("<\\1nfe:\\2"));
        t.replace(QStringLiteral("xmlns=\"%1\"").arg(QLatin1String(NsNFe)),
                  QStringLiteral("xmlns:nfe=\"%1\" xmlns:lixo=\"urn:estranho:lixo\"").arg(QLatin1String(NsNFe)));
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?><env:Envelope xmlns:env=\"" + QByteArray(NsSoap12) +
               "\" xmlns:x=\"urn:estranho\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><env:Header>"
               "<x:aviso><cStat>100</cStat><x:cStat>100</x:cStat><nProt>999999999999999</nProt></x:aviso>"
               "</env:Header><env:Body><res:nfeResultMsg xmlns:res=\"" +
               QByteArray(NsWsdl) + servico.toUtf8() + "\">" + t.toUtf8() + "</res:nfeResultMsg></env:Body></env:Envelope>";
    }
    if (r.hostil == QLatin1String("comentarios")) {
        // A reader that takes the first cStat it meets, or leaves references and markers in the
        // text, reads an authorisation or a wrong reason.
        const QByteArray falsa = "<!-- <protNFe versao=\"4.00\"><infProt><chNFe>" + r.chave.toUtf8() +
                                 "</chNFe><nProt>135000000000001</nProt><cStat>100</cStat></infProt></protNFe> -->"
                                 "<?processamento lote=\"1\"?>";
        corpo.replace("<protNFe", falsa + "<protNFe");
        corpo.replace("<xMotivo>Rejeição: Informado NCM inexistente</xMotivo>",
                      "<xMotivo><![CDATA[Rejei]]>&#231;&#xE3;o: Informado <!-- nada -->NCM inexistente</xMotivo>");
        return abertura + "<!-- <cStat>100</cStat> -->" + corpo + fecho;
    }
    return honesta;
}

void SefazSimulada::envieAosPoucos(Conexao* c, const QByteArray& http, int segundos) {
    constexpr int partes = 10;
    const qsizetype pedaco = std::max<qsizetype>(1, (http.size() + partes - 1) / partes);
    QPointer<QSslSocket> socket = c->socket;
    for (int i = 0; i < partes; ++i) {
        const QByteArray parte = http.mid(i * pedaco, pedaco);
        const bool ultima = i == partes - 1;
        QTimer::singleShot(segundos * 1000 * i / partes, this, [this, socket, parte, ultima] {
            auto it = socket ? conexoes_.find(socket.data()) : conexoes_.end();
            if (it == conexoes_.end()) return;
            socket->write(parte);
            if (ultima && it->second->leitor) it->second->leitor->concluido(false);
        });
    }
}

void SefazSimulada::respondaHostil(Conexao* c, const QString& servico, int seq, const Resposta& r) {
    const QByteArray honesta =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope xmlns:soap12=\"" + QByteArray(NsSoap12) +
        "\"><soap12:Body><nfeResultMsg xmlns=\"" + QByteArray(NsWsdl) + servico.toUtf8() + "\">" + r.corpo +
        "</nfeResultMsg></soap12:Body></soap12:Envelope>";
    int codigo = 200;
    QByteArray corpo = envelopeHostil(r, servico, honesta);
    if (r.hostil == QLatin1String("http-500")) {
        codigo = 500;
        corpo = "<html><head><title>500 Internal Server Error</title></head><body><h1>Erro interno</h1></body></html>";
    } else if (r.hostil == QLatin1String("lixo")) {
        corpo += QByteArray("\x00\xff<<<lixo>>>&&", 14) + "<cStat>100</cStat>";
    } else if (r.hostil == QLatin1String("cortada")) {
        corpo.truncate(corpo.size() / 2);
    } else if (r.hostil == QLatin1String("enorme")) {
        corpo.insert(corpo.indexOf("<soap12:Body>"), "<!--" + QByteArray(3 * 1024 * 1024, 'x') + "-->");
    }
    jornal(servico, QStringLiteral("RESPONDIDO-") + r.hostil.toUpper(), r.numero, r.chave, r.cStat);
    guardeCorpo(seq, "resposta", corpo.left(64 * 1024));
    if (!c->socket) return;
    QByteArray http = "HTTP/1.1 " + QByteArray::number(codigo) + (codigo == 200 ? " OK" : " Internal Server Error") +
                      "\r\nContent-Type: " + (codigo == 200 ? "application/soap+xml" : "text/html") +
                      "; charset=utf-8\r\nContent-Length: " +
                      QByteArray::number(corpo.size()) + "\r\nConnection: keep-alive\r\n\r\n" + corpo;
    if (r.hostil == QLatin1String("lenta")) return envieAosPoucos(c, http, std::max(1, r.hostilS));
    c->socket->write(http);
    if (c->leitor) c->leitor->concluido(false);
}

// ---- The script ----

QStringList SefazSimulada::linhasRoteiro() const {
    QFile f(QDir(pastaEstado_).filePath(QStringLiteral("ROTEIRO.TXT")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList linhas;
    for (const QByteArray& l : f.readAll().split('\n')) {
        const QString t = QString::fromUtf8(l).section(u'#', 0, 0).trimmed();
        if (!t.isEmpty()) linhas << t;
    }
    return linhas;
}

SefazSimulada::Regra SefazSimulada::regra(const QString& tipo, int serie, int numero) const {
    Regra r;
    for (const QString& linha : linhasRoteiro()) {
        const QStringList p = linha.split(u' ', Qt::SkipEmptyParts);
        if (p.size() < 3 || p[0].compare(tipo, Qt::CaseInsensitive) != 0) continue;
        const QString alvo = p[1];
        const bool confere = alvo.contains(u'/')
                                 ? alvo.section(u'/', 0, 0).toInt() == serie && alvo.section(u'/', 1).toInt() == numero
                                 : alvo.toInt() == numero;
        if (!confere) continue;
        r.acao = p[2].toLower();
        r.codigo = p.value(3);
        r.texto = p.mid(4).join(u' ');
    }
    return r;
}

int SefazSimulada::statusRoteiro() const {
    int status = 107;
    for (const QString& linha : linhasRoteiro()) {
        const QStringList p = linha.split(u' ', Qt::SkipEmptyParts);
        if (p.size() >= 2 && p[0].compare(QLatin1String("status"), Qt::CaseInsensitive) == 0)
            status = p[1].toInt();
    }
    return status;
}

bool SefazSimulada::conexaoRecusada() const {
    for (const QString& linha : linhasRoteiro()) {
        const QStringList p = linha.split(u' ', Qt::SkipEmptyParts);
        if (p.size() >= 2 && p[0].compare(QLatin1String("conexao"), Qt::CaseInsensitive) == 0 &&
            p[1].compare(QLatin1String("recusar"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// ---- State and journal ----

void SefazSimulada::carregueEstado() {
    const QDir docs(QDir(pastaEstado_).filePath(QStringLiteral("DOCUMENTOS")));
    for (const QString& nome : docs.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile f(docs.filePath(nome));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        if (!o.value(QStringLiteral("chave")).toString().isEmpty())
            documentos_[o.value(QStringLiteral("chave")).toString()] = o;
    }
    QFile j(QDir(pastaEstado_).filePath(QStringLiteral("JORNAL.TXT")));
    if (j.open(QIODevice::ReadOnly))
        for (const QByteArray& l : j.readAll().split('\n'))
            ultimoJornal_ = std::max(ultimoJornal_, l.split('\t').value(0).toInt());
    carregueTardios();
}

bool SefazSimulada::grave(const QString& arquivo, const QJsonObject& objeto) {
    QSaveFile f(QDir(pastaEstado_).filePath(arquivo));
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(QJsonDocument(objeto).toJson());
    return f.commit();
}

QString SefazSimulada::novoProtocolo() {
    const QString arquivo = QDir(pastaEstado_).filePath(QStringLiteral("PROTOCOLO"));
    qint64 seq = 0;
    QFile f(arquivo);
    if (f.open(QIODevice::ReadOnly)) seq = f.readAll().trimmed().toLongLong();
    f.close();
    ++seq;
    QSaveFile s(arquivo);
    if (s.open(QIODevice::WriteOnly)) {
        s.write(QByteArray::number(seq) + '\n');
        s.commit();
    }
    return QStringLiteral("135%1%2")
        .arg(QDate::currentDate().toString(QStringLiteral("yy")))
        .arg(seq, 10, 10, QLatin1Char('0'));
}

QString SefazSimulada::agora() const {
    return QDateTime::currentDateTime().toOffsetFromUtc(-3 * 3600).toString(Qt::ISODate);
}

int SefazSimulada::jornal(const QString& servico, const QString& situacao, const QString& numero,
                          const QString& chave, const QString& cStat) {
    const int seq = situacao == QLatin1String("PEDIDO") ? ++ultimoJornal_ : ultimoJornal_;
    QFile f(QDir(pastaEstado_).filePath(QStringLiteral("JORNAL.TXT")));
    if (f.open(QIODevice::Append)) {
        const QString linha = QStringList{QString::number(seq), agora(), servico, situacao,
                                          numero.isEmpty() ? QStringLiteral("-") : numero,
                                          chave.isEmpty() ? QStringLiteral("-") : chave,
                                          cStat.isEmpty() ? QStringLiteral("-") : QString(cStat).replace(u'\t', u' ').replace(u'\n', u' ')}
                                  .join(u'\t');
        f.write(linha.toUtf8() + '\n');
    }
    return seq;
}

void SefazSimulada::guardeCorpo(int seq, const char* tipo, const QByteArray& corpo) {
    QFile f(QDir(pastaEstado_).filePath(
        QStringLiteral("JORNAL/%1-%2.xml").arg(seq, 6, 10, QLatin1Char('0')).arg(QLatin1String(tipo))));
    if (f.open(QIODevice::WriteOnly)) f.write(corpo);
}

// ---- Services ----

SefazSimulada::Resposta SefazSimulada::statusServico() {
    const int status = statusRoteiro();
    Resposta r;
    r.cStat = QString::number(status);
    r.corpo = (QStringLiteral("<retConsStatServ xmlns=\"%1\" versao=\"4.00\"><tpAmb>2</tpAmb>")
                   .arg(QLatin1String(NsNFe)) +
               Tag("verAplic", QLatin1String(VersaoAplicativo)) + Tag("cStat", r.cStat) +
               Tag("xMotivo", TextoStatus(status)) + Tag("cUF", QStringLiteral("35")) +
               Tag("dhRecbto", agora()) + (status == 107 ? Tag("tMed", QStringLiteral("1")) : QString()) +
               QStringLiteral("</retConsStatServ>"))
                  .toUtf8();
    return r;
}

SefazSimulada::Resposta SefazSimulada::autorizacao(xmlNodePtr mensagem, xmlDocPtr doc, const QString& cnpjTls) {
    Resposta r;
    auto retorno = [&](const QString& cStat, const QString& motivo, const QString& corpoProt) {
        r.cStat = r.cStat.isEmpty() ? cStat : r.cStat;
        r.corpo = (QStringLiteral("<retEnviNFe xmlns=\"%1\" versao=\"4.00\"><tpAmb>2</tpAmb>").arg(QLatin1String(NsNFe)) +
                   Tag("verAplic", QLatin1String(VersaoAplicativo)) + Tag("cStat", cStat) + Tag("xMotivo", motivo) +
                   Tag("cUF", QStringLiteral("35")) + Tag("dhRecbto", agora()) + corpoProt +
                   QStringLiteral("</retEnviNFe>"))
                      .toUtf8();
        return r;
    };
    xmlNodePtr nfe = FilhoSefaz(mensagem, "NFe");
    xmlNodePtr inf = FilhoSefaz(nfe, "infNFe");
    r.numero = TextoSefaz(inf, {"ide", "nNF"});
    const int serie = TextoSefaz(inf, {"ide", "serie"}).toInt();
    const Regra script = regra(QStringLiteral("nfce"), serie, r.numero.toInt());
    if (script.acao == QLatin1String("sem-resposta")) {
        r.modo = Resposta::SemResposta;
        return r;
    }
    static const QStringList hostis = {QStringLiteral("outra-chave"), QStringLiteral("outro-digval"),
                                       QStringLiteral("sem-protocolo"),
                                       QStringLiteral("prefixos"),    QStringLiteral("comentarios"),
                                       QStringLiteral("lixo"),        QStringLiteral("cortada"),
                                       QStringLiteral("enorme"),      QStringLiteral("http-500"),
                                       QStringLiteral("lenta")};
    if (hostis.contains(script.acao)) {
        r.hostil = script.acao;
        r.hostilS = script.codigo.toInt();
    }
    if (r.hostil == QLatin1String("http-500")) return r;  // the web server failed before the service
    const int status = statusRoteiro();
    if (status != 107) return retorno(QString::number(status), TextoStatus(status), {});
    const QString erro = verificador_.erroEsquema(doc, QStringLiteral("enviNFe_v4.00.xsd"));
    if (!erro.isEmpty())
        return retorno(QStringLiteral("225"),
                       QStringLiteral("Rejeição: Falha no Schema XML do lote de NFe [%1]").arg(erro.section(u'\n', 0, 0)),
                       {});
    int documentos = 0;
    for (xmlNodePtr f = mensagem->children; f; f = f->next)
        if (f->type == XML_ELEMENT_NODE && xmlStrEqual(f->name, BAD_CAST "NFe")) ++documentos;
    const bool sincrono = TextoSefaz(mensagem, {"indSinc"}) == QLatin1String("1");
    if (sincrono && documentos > 1)
        return retorno(QStringLiteral("452"),
                       QStringLiteral("Rejeição: Solicitada resposta síncrona para Lote com mais de uma NF-e"), {});

    // The document's own checks, in the authority's order; the first failure is the answer.
    const QString id = AtributoSefaz(inf, "Id");
    const QString chave = id.mid(3);
    r.chave = chave;
    const QString tpAmb = TextoSefaz(inf, {"ide", "tpAmb"});
    const QString cnpj = TextoSefaz(inf, {"emit", "CNPJ"});
    const QString modelo = TextoSefaz(inf, {"ide", "mod"});
    const int numero = r.numero.toInt();
    const AssinaturaVerificada assinatura = verificador_.verifique(doc, nfe, inf);
    QString cStat, motivo, nProt, digVal = assinatura.digestValue;
    const QString dh = agora();
    auto mesmoNumero = [&](const QJsonObject& o) {
        return o.value(QStringLiteral("cnpj")).toString() == cnpj &&
               o.value(QStringLiteral("modelo")).toString() == modelo &&
               o.value(QStringLiteral("serie")).toInt() == serie && o.value(QStringLiteral("numero")).toInt() == numero;
    };
    const QString dhEmi = TextoSefaz(inf, {"ide", "dhEmi"});
    const QString composta = TextoSefaz(inf, {"ide", "cUF"}) + dhEmi.mid(2, 2) + dhEmi.mid(5, 2) + cnpj + modelo +
                             QString::number(serie).rightJustified(3, u'0') + QString::number(numero).rightJustified(9, u'0') +
                             TextoSefaz(inf, {"ide", "tpEmis"}) + TextoSefaz(inf, {"ide", "cNF"}) +
                             TextoSefaz(inf, {"ide", "cDV"});
    const bool inutilizado = numeroInutilizado(cnpj, modelo, serie, numero);
    if (assinatura.cStat == 0 && composta == chave) processeTardiosAntes(chave, cnpj, modelo, serie, numero);
    const auto anterior = documentos_.find(chave);
    QString outraChave;
    for (const auto& [k, o] : documentos_)
        if (k != chave && mesmoNumero(o)) outraChave = k;

    if (assinatura.cStat != 0) {
        cStat = QString::number(assinatura.cStat);
        motivo = assinatura.motivo;
    } else if (assinatura.cnpjCertificado.left(8) != cnpj.left(8) || (!cnpjTls.isEmpty() && cnpjTls.left(8) != cnpj.left(8))) {
        cStat = QStringLiteral("213");
        motivo = QStringLiteral("Rejeição: CNPJ-Base do Emitente difere do CNPJ-Base do Certificado Digital");
    } else if (!SoDigitosSefaz(chave) || chave.size() != 44 || DigitoChaveSefaz(chave.left(43)) != chave.right(1).toInt()) {
        cStat = QStringLiteral("253");
        motivo = QStringLiteral("Rejeição: Digito Verificador da chave de acesso composta inválida");
    } else if (composta != chave) {
        cStat = QStringLiteral("502");
        motivo = QStringLiteral("Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos campos correspondentes");
    } else if (inutilizado) {
        cStat = QStringLiteral("206");
        motivo = QStringLiteral("Rejeição: NF-e já está inutilizada na Base de dados da SEFAZ");
    } else if (anterior != documentos_.end()) {
        const QJsonObject& o = anterior->second;
        const int situacao = o.value(QStringLiteral("cStat")).toInt();
        const bool denegado = situacao == 110 || situacao == 301 || situacao == 302;
        cStat = denegado ? QStringLiteral("205") : QStringLiteral("204");
        motivo = (denegado ? QStringLiteral("Rejeição: NF-e está denegada na base de dados da SEFAZ [nProt:%1][dhDeneg:%2]")
                           : QStringLiteral("Rejeição: Duplicidade de NF-e [nProt:%1][dhAut:%2]"))
                     .arg(o.value(QStringLiteral("nProt")).toString(), o.value(QStringLiteral("dhRecbto")).toString());
    } else if (!outraChave.isEmpty()) {
        const QJsonObject& o = documentos_[outraChave];
        cStat = QStringLiteral("539");
        motivo = QStringLiteral("Rejeição: Duplicidade de NF-e com diferença na Chave de Acesso [chNFe:%1][nProt:%2][dhAut:%3]")
                     .arg(outraChave, o.value(QStringLiteral("nProt")).toString(),
                          o.value(QStringLiteral("dhRecbto")).toString());
    } else if (const RegraSefaz regra = ConfiraRegrasSefaz(inf); regra.cStat != 0) {
        cStat = QString::number(regra.cStat);
        motivo = regra.motivo;
    } else if (script.acao == QLatin1String("rejeitar")) {
        cStat = script.codigo.isEmpty() ? QStringLiteral("999") : script.codigo;
        motivo = script.texto.isEmpty() ? QStringLiteral("Rejeição: simulada") : script.texto;
    } else if (script.acao == QLatin1String("comentarios")) {
        cStat = script.codigo.isEmpty() ? QStringLiteral("778") : script.codigo;
        motivo = QStringLiteral("Rejeição: Informado NCM inexistente");
    } else if (script.acao == QLatin1String("tardia")) {
        retenha(QJsonObject{{QStringLiteral("chave"), chave},
                            {QStringLiteral("cnpj"), cnpj},
                            {QStringLiteral("modelo"), modelo},
                            {QStringLiteral("serie"), serie},
                            {QStringLiteral("numero"), numero},
                            {QStringLiteral("tpAmb"), tpAmb},
                            {QStringLiteral("digVal"), digVal}},
                script.codigo.toInt());
        r.modo = Resposta::SemResposta;
        r.retido = true;
        return r;
    } else {
        const bool denegar = script.acao == QLatin1String("denegar");
        const int codigo = denegar ? (script.codigo.toInt() ? script.codigo.toInt() : 110) : 100;
        cStat = QString::number(codigo);
        motivo = denegar ? TextoDenegacao(codigo) : QStringLiteral("Autorizado o uso da NF-e");
        nProt = novoProtocolo();
        QJsonObject o{{QStringLiteral("chave"), chave},
                      {QStringLiteral("cnpj"), cnpj},
                      {QStringLiteral("modelo"), modelo},
                      {QStringLiteral("serie"), serie},
                      {QStringLiteral("numero"), numero},
                      {QStringLiteral("tpAmb"), tpAmb},
                      {QStringLiteral("cStat"), codigo},
                      {QStringLiteral("xMotivo"), motivo},
                      {QStringLiteral("nProt"), nProt},
                      {QStringLiteral("dhRecbto"), dh},
                      {QStringLiteral("digVal"), digVal}};
        grave(QStringLiteral("DOCUMENTOS/%1.json").arg(chave), o);
        documentos_[chave] = o;
        if (script.acao == QLatin1String("resposta-perdida")) r.modo = Resposta::Perdida;
        if (script.acao == QLatin1String("atraso")) r.atrasoS = script.codigo.toInt();
    }
    r.cStat = cStat;
    const QString prot =
        QStringLiteral("<protNFe versao=\"4.00\"><infProt>") + Tag("tpAmb", tpAmb) +
        Tag("verAplic", QLatin1String(VersaoAplicativo)) + Tag("chNFe", chave) + Tag("dhRecbto", dh) +
        (nProt.isEmpty() ? QString() : Tag("nProt", nProt)) +
        (digVal.isEmpty() || nProt.isEmpty() ? QString() : Tag("digVal", digVal)) + Tag("cStat", cStat) +
        Tag("xMotivo", motivo) + QStringLiteral("</infProt></protNFe>");
    if (sincrono) return retorno(QStringLiteral("104"), QStringLiteral("Lote processado"), prot);
    const QString recibo = QStringLiteral("35%1").arg(nProt.isEmpty() ? novoProtocolo().right(13) : nProt.right(13));
    recibos_[recibo] = QJsonObject{{QStringLiteral("protNFe"), prot}};
    retorno(QStringLiteral("103"), QStringLiteral("Lote recebido com sucesso"),
            QStringLiteral("<infRec>") + Tag("nRec", recibo) + Tag("tMed", QStringLiteral("1")) +
                QStringLiteral("</infRec>"));
    return r;
}

SefazSimulada::Resposta SefazSimulada::retornoAutorizacao(xmlNodePtr mensagem) {
    Resposta r;
    const QString recibo = TextoSefaz(mensagem, {"nRec"});
    const auto it = recibos_.find(recibo);
    const bool achado = it != recibos_.end();
    r.cStat = achado ? QStringLiteral("104") : QStringLiteral("106");
    r.corpo = (QStringLiteral("<retConsReciNFe xmlns=\"%1\" versao=\"4.00\"><tpAmb>2</tpAmb>").arg(QLatin1String(NsNFe)) +
               Tag("verAplic", QLatin1String(VersaoAplicativo)) + Tag("nRec", recibo) + Tag("cStat", r.cStat) +
               Tag("xMotivo", achado ? QStringLiteral("Lote processado") : QStringLiteral("Rejeição: Lote não localizado")) +
               Tag("cUF", QStringLiteral("35")) + Tag("dhRecbto", agora()) +
               (achado ? it->second.value(QStringLiteral("protNFe")).toString() : QString()) +
               QStringLiteral("</retConsReciNFe>"))
                  .toUtf8();
    return r;
}

SefazSimulada::Resposta SefazSimulada::consultaProtocolo(xmlNodePtr mensagem) {
    Resposta r;
    const QString chave = TextoSefaz(mensagem, {"chNFe"});
    r.chave = chave;
    r.numero = chave.size() == 44 ? QString::number(chave.mid(25, 9).toInt()) : QString();
    if (chave.size() == 44 && regra(QStringLiteral("consulta"), chave.mid(22, 3).toInt(), r.numero.toInt()).acao ==
                                  QLatin1String("http-500")) {
        r.hostil = QStringLiteral("http-500");
        return r;
    }
    QString cStat, motivo, extra;
    const int status = statusRoteiro();
    const auto it = documentos_.find(chave);
    if (status != 107) {
        cStat = QString::number(status);
        motivo = TextoStatus(status);
    } else if (chave.size() != 44 || !SoDigitosSefaz(chave) || DigitoChaveSefaz(chave.left(43)) != chave.right(1).toInt()) {
        cStat = QStringLiteral("236");
        motivo = QStringLiteral("Rejeição: Chave de Acesso inválida (Dígito Verificador)");
    } else if (it == documentos_.end()) {
        cStat = QStringLiteral("217");
        motivo = QStringLiteral("Rejeição: NF-e não consta na base de dados da SEFAZ");
        agendeTardio(chave);
    } else {
        const QJsonObject& o = it->second;
        const QJsonObject canc = o.value(QStringLiteral("cancelamento")).toObject();
        cStat = canc.isEmpty() ? QString::number(o.value(QStringLiteral("cStat")).toInt()) : QStringLiteral("101");
        motivo = canc.isEmpty() ? o.value(QStringLiteral("xMotivo")).toString()
                                : QStringLiteral("Cancelamento de NF-e homologado");
        extra = QStringLiteral("<protNFe versao=\"4.00\"><infProt>") + Tag("tpAmb", o.value(QStringLiteral("tpAmb")).toString()) +
                Tag("verAplic", QLatin1String(VersaoAplicativo)) + Tag("chNFe", chave) +
                Tag("dhRecbto", o.value(QStringLiteral("dhRecbto")).toString()) +
                Tag("nProt", o.value(QStringLiteral("nProt")).toString()) +
                (o.value(QStringLiteral("digVal")).toString().isEmpty() ? QString()
                                                                       : Tag("digVal", o.value(QStringLiteral("digVal")).toString())) +
                Tag("cStat", QString::number(o.value(QStringLiteral("cStat")).toInt())) +
                Tag("xMotivo", o.value(QStringLiteral("xMotivo")).toString()) + QStringLiteral("</infProt></protNFe>");
        if (!canc.isEmpty())
            extra += QStringLiteral("<procEventoNFe versao=\"1.00\">") + canc.value(QStringLiteral("evento")).toString() +
                     canc.value(QStringLiteral("retEvento")).toString() + QStringLiteral("</procEventoNFe>");
    }
    r.cStat = cStat;
    r.corpo = (QStringLiteral("<retConsSitNFe xmlns=\"%1\" versao=\"4.00\"><tpAmb>2</tpAmb>").arg(QLatin1String(NsNFe)) +
               Tag("verAplic", QLatin1String(VersaoAplicativo)) + Tag("cStat", cStat) + Tag("xMotivo", motivo) +
               Tag("cUF", QStringLiteral("35")) + Tag("dhRecbto", agora()) + Tag("chNFe", chave) + extra +
               QStringLiteral("</retConsSitNFe>"))
                  .toUtf8();
    return r;
}

SefazSimulada::Resposta SefazSimulada::evento(xmlNodePtr mensagem, xmlDocPtr doc, const QString& cnpjTls) {
    Resposta r;
    const QString idLote = TextoSefaz(mensagem, {"idLote"});
    xmlNodePtr ev = FilhoSefaz(mensagem, "evento");
    xmlNodePtr inf = FilhoSefaz(ev, "infEvento");
    const QString chave = TextoSefaz(inf, {"chNFe"});
    const QString tpEvento = TextoSefaz(inf, {"tpEvento"});
    const QString nSeq = TextoSefaz(inf, {"nSeqEvento"});
    r.chave = chave;
    r.numero = chave.size() == 44 ? QString::number(chave.mid(25, 9).toInt()) : QString();
    auto lote = [&](const QString& cStat, const QString& motivo, const QString& retEvento) {
        r.corpo = (QStringLiteral("<retEnvEvento xmlns=\"%1\" versao=\"1.00\">").arg(QLatin1String(NsNFe)) +
                   Tag("idLote", idLote.isEmpty() ? QStringLiteral("0") : idLote) + Tag("tpAmb", QStringLiteral("2")) +
                   Tag("verAplic", QLatin1String(VersaoAplicativo)) + Tag("cOrgao", QStringLiteral("35")) +
                   Tag("cStat", cStat) + Tag("xMotivo", motivo) + retEvento + QStringLiteral("</retEnvEvento>"))
                      .toUtf8();
        if (r.cStat.isEmpty()) r.cStat = cStat;
        return r;
    };
    const Regra script = regra(QStringLiteral("cancelamento"), chave.mid(22, 3).toInt(), r.numero.toInt());
    if (script.acao == QLatin1String("sem-resposta")) {
        r.modo = Resposta::SemResposta;
        return r;
    }
    const int status = statusRoteiro();
    if (status != 107) return lote(QString::number(status), TextoStatus(status), {});
    if (tpEvento != QLatin1String("110111"))
        return lote(QStringLiteral("491"), QStringLiteral("Rejeição: O tpEvento informado inválido"), {});
    const QString erro = verificador_.erroEsquema(doc, QStringLiteral("envEventoCancNFe_v1.00.xsd"));
    if (!erro.isEmpty())
        return lote(QStringLiteral("215"),
                    QStringLiteral("Rejeição: Falha no schema XML [%1]").arg(erro.section(u'\n', 0, 0)), {});

    const AssinaturaVerificada assinatura = verificador_.verifique(doc, ev, inf);
    const QString cnpj = TextoSefaz(inf, {"CNPJ"});
    const auto it = documentos_.find(chave);
    QString cStat, motivo, nProt;
    const QString dh = agora();
    if (assinatura.cStat != 0) {
        cStat = QString::number(assinatura.cStat);
        motivo = assinatura.motivo;
    } else if (assinatura.cnpjCertificado.left(8) != cnpj.left(8) ||
               (!cnpjTls.isEmpty() && cnpjTls.left(8) != cnpj.left(8)) || chave.mid(6, 14) != cnpj) {
        cStat = QStringLiteral("213");
        motivo = QStringLiteral("Rejeição: CNPJ-Base do Autor difere do CNPJ-Base do Certificado Digital");
    } else if (it == documentos_.end()) {
        cStat = QStringLiteral("217");
        motivo = QStringLiteral("Rejeição: NF-e não consta na base de dados da SEFAZ");
    } else if (it->second.value(QStringLiteral("cStat")).toInt() != 100) {
        cStat = QStringLiteral("205");
        motivo = QStringLiteral("Rejeição: NF-e está denegada na base de dados da SEFAZ");
    } else if (!it->second.value(QStringLiteral("cancelamento")).toObject().isEmpty()) {
        cStat = QStringLiteral("573");
        motivo = QStringLiteral("Rejeição: Duplicidade de Evento");
    } else if (TextoSefaz(inf, {"detEvento", "nProt"}) != it->second.value(QStringLiteral("nProt")).toString()) {
        cStat = QStringLiteral("222");
        motivo = QStringLiteral("Rejeição: Protocolo de Autorização de Uso difere do cadastrado");
    } else if (script.acao == QLatin1String("rejeitar")) {
        cStat = script.codigo.isEmpty() ? QStringLiteral("999") : script.codigo;
        motivo = script.texto.isEmpty() ? QStringLiteral("Rejeição: simulada") : script.texto;
    } else {
        cStat = QStringLiteral("135");
        motivo = QStringLiteral("Evento registrado e vinculado a NF-e");
        nProt = novoProtocolo();
    }
    const QString retEvento =
        QStringLiteral("<retEvento versao=\"1.00\"><infEvento>") + Tag("tpAmb", QStringLiteral("2")) +
        Tag("verAplic", QLatin1String(VersaoAplicativo)) + Tag("cOrgao", QStringLiteral("35")) + Tag("cStat", cStat) +
        Tag("xMotivo", motivo) + Tag("chNFe", chave) + Tag("tpEvento", tpEvento) +
        Tag("xEvento", QStringLiteral("Cancelamento registrado")) + Tag("nSeqEvento", nSeq) + Tag("dhRegEvento", dh) +
        (nProt.isEmpty() ? QString() : Tag("nProt", nProt)) + QStringLiteral("</infEvento></retEvento>");
    if (!nProt.isEmpty()) {
        QJsonObject o = it->second;
        o.insert(QStringLiteral("cancelamento"),
                 QJsonObject{{QStringLiteral("nProt"), nProt},
                             {QStringLiteral("dhRegEvento"), dh},
                             {QStringLiteral("evento"), QString::fromUtf8(EscrevaXmlSefaz(ev))},
                             {QStringLiteral("retEvento"), retEvento}});
        grave(QStringLiteral("DOCUMENTOS/%1.json").arg(chave), o);
        it->second = o;
    }
    r.cStat = cStat;
    return lote(QStringLiteral("128"), QStringLiteral("Lote de Evento Processado"), retEvento);
}

SefazSimulada::Resposta SefazSimulada::inutilizacao(xmlNodePtr mensagem, xmlDocPtr doc, const QString& cnpjTls) {
    Resposta r;
    xmlNodePtr inf = FilhoSefaz(mensagem, "infInut");
    const QString cnpj = TextoSefaz(inf, {"CNPJ"});
    const QString modelo = TextoSefaz(inf, {"mod"});
    const int serie = TextoSefaz(inf, {"serie"}).toInt();
    const int inicio = TextoSefaz(inf, {"nNFIni"}).toInt();
    const int fim = TextoSefaz(inf, {"nNFFin"}).toInt();
    r.numero = QString::number(inicio);
    QString cStat, motivo, nProt;
    const int status = statusRoteiro();
    const Regra script = regra(QStringLiteral("inutilizacao"), serie, inicio);
    const QString erro = status != 107 ? QString() : verificador_.erroEsquema(doc, QStringLiteral("inutNFe_v4.00.xsd"));
    const AssinaturaVerificada assinatura =
        status != 107 || !erro.isEmpty() ? AssinaturaVerificada{} : verificador_.verifique(doc, mensagem, inf);
    bool usado = false, sobreposto = false;
    for (const auto& [k, o] : documentos_) {
        const int n = o.value(QStringLiteral("numero")).toInt();
        if (o.value(QStringLiteral("cnpj")).toString() == cnpj && o.value(QStringLiteral("modelo")).toString() == modelo &&
            o.value(QStringLiteral("serie")).toInt() == serie && n >= inicio && n <= fim)
            usado = true;
    }
    const QDir pasta(QDir(pastaEstado_).filePath(QStringLiteral("INUTILIZACOES")));
    for (const QString& nome : pasta.entryList({QStringLiteral("%1-%2-%3-*.json").arg(cnpj, modelo).arg(serie)}, QDir::Files)) {
        const QStringList p = nome.chopped(5).split(u'-');
        if (inicio <= p.value(4).toInt() && fim >= p.value(3).toInt()) sobreposto = true;
    }
    if (script.acao == QLatin1String("sem-resposta")) {
        r.modo = Resposta::SemResposta;
        return r;
    }
    if (status != 107) {
        cStat = QString::number(status);
        motivo = TextoStatus(status);
    } else if (!erro.isEmpty()) {
        cStat = QStringLiteral("215");
        motivo = QStringLiteral("Rejeição: Falha no schema XML [%1]").arg(erro.section(u'\n', 0, 0));
    } else if (assinatura.cStat != 0) {
        cStat = QString::number(assinatura.cStat);
        motivo = assinatura.motivo;
    } else if (assinatura.cnpjCertificado.left(8) != cnpj.left(8) || (!cnpjTls.isEmpty() && cnpjTls.left(8) != cnpj.left(8))) {
        cStat = QStringLiteral("213");
        motivo = QStringLiteral("Rejeição: CNPJ-Base do Emitente difere do CNPJ-Base do Certificado Digital");
    } else if (fim < inicio) {
        cStat = QStringLiteral("220");
        motivo = QStringLiteral("Rejeição: Faixa de inutilização inválida");
    } else if (usado) {
        cStat = QStringLiteral("241");
        motivo = QStringLiteral("Rejeição: Um número da faixa já foi utilizado");
    } else if (sobreposto) {
        cStat = QStringLiteral("256");
        motivo = QStringLiteral("Rejeição: Uma NF-e da faixa já está inutilizada na Base de dados da SEFAZ");
    } else if (script.acao == QLatin1String("rejeitar")) {
        cStat = script.codigo.isEmpty() ? QStringLiteral("999") : script.codigo;
        motivo = script.texto.isEmpty() ? QStringLiteral("Rejeição: simulada") : script.texto;
    } else {
        cStat = QStringLiteral("102");
        motivo = QStringLiteral("Inutilização de número homologado");
        nProt = novoProtocolo();
        grave(QStringLiteral("INUTILIZACOES/%1-%2-%3-%4-%5.json").arg(cnpj, modelo).arg(serie).arg(inicio).arg(fim),
              QJsonObject{{QStringLiteral("nProt"), nProt}, {QStringLiteral("dhRecbto"), agora()}});
    }
    r.cStat = cStat;
    const bool comFaixa = cStat == QLatin1String("102");
    r.corpo = (QStringLiteral("<retInutNFe xmlns=\"%1\" versao=\"4.00\"><infInut>").arg(QLatin1String(NsNFe)) +
               Tag("tpAmb", QStringLiteral("2")) + Tag("verAplic", QLatin1String(VersaoAplicativo)) + Tag("cStat", cStat) +
               Tag("xMotivo", motivo) + Tag("cUF", QStringLiteral("35")) +
               (comFaixa ? Tag("ano", TextoSefaz(inf, {"ano"})) + Tag("CNPJ", cnpj) + Tag("mod", modelo) +
                               Tag("serie", QString::number(serie)) + Tag("nNFIni", QString::number(inicio)) +
                               Tag("nNFFin", QString::number(fim))
                         : QString()) +
               Tag("dhRecbto", agora()) + (nProt.isEmpty() ? QString() : Tag("nProt", nProt)) +
               QStringLiteral("</infInut></retInutNFe>"))
                  .toUtf8();
    return r;
}
