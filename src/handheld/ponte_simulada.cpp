#include "handheld/ponte_simulada.h"

#include "handheld/registros_pos.h"
#include "handheld/requisicao_terminal.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/leitor_http.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/transacao.h"

#include <QDateTime>
#include <QStringDecoder>

#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

namespace {

// A form field's name or value as the browser encoded it: "+" is a blank, "%2B" a plus. The pages
// are Windows-1252, and so are their forms; an address typed by hand may come in UTF-8.
QString DecodifiqueCampo(QByteArray texto) {
    texto.replace('+', ' ');
    const QByteArray bytes = QByteArray::fromPercentEncoding(texto);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString t = utf8.decode(bytes);
    if (utf8.hasError()) t = Codec::deWin1252(bytes);
    // A line feed would end the line and begin a key of its own.
    return t.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
}

void AdicioneCampos(QStringList& linhas, const QString& prefixo, const QByteArray& consulta) {
    for (const QByteArray& par : consulta.split('&')) {
        if (par.isEmpty()) continue;
        const qsizetype igual = par.indexOf('=');
        const QString nome = DecodifiqueCampo(igual < 0 ? par : par.left(igual));
        if (nome.isEmpty()) continue;
        linhas << prefixo + nome.toUpper() + QLatin1Char('=') + DecodifiqueCampo(igual < 0 ? QByteArray() : par.mid(igual + 1));
    }
}

// The simulated card reader's page: the card's number (what the reading gives the server), and
// the seller's code and password for the typed login.
QByteArray PaginaLeituraCartao(bool comCartao) {
    QByteArray html = "<html><head><title>POS PEMU SISTEMAS</title></head><body><p>LEITOR DE CARTAO SIMULADO</p>";
    if (comCartao)
        html += "<form method=\"GET\" action=\"/getsitef_cartao.php\">Numero do cartao:<br>"
                "<input type=\"text\" name=\"CARTAO\" maxlength=\"19\"><br>"
                "<input type=\"submit\" value=\"LER CARTAO\"></form><p>";
    html += "<form method=\"GET\" action=\"/veruzid.php/req\">"
            "<input type=\"hidden\" name=\"action\" value=\"LOGIN_MANUAL\">Codigo + senha:<br>"
            "<input type=\"password\" name=\"LOGIN\" maxlength=\"10\"><br>"
            "<input type=\"submit\" value=\"ACESSAR\"></form></body></html>";
    return html;
}

}  // namespace

PontePOSSimulada::PontePOSSimulada(QHostAddress servidor, quint16 portaServidor, QByteArray segredo, QObject* pai)
    : QObject(pai), servidor_(std::move(servidor)), portaServidor_(portaServidor), segredo_(std::move(segredo)) {}

PontePOSSimulada::~PontePOSSimulada() {
    if (sessoes_) sessoes_->desconecte();
}

bool PontePOSSimulada::conecteSessoes(const QString& banco, const QString& usuario, const QString& senha) {
    sessoes_ = std::make_unique<Conexao>();
    sessoes_->BancoDados = banco;
    sessoes_->Usuario = usuario;
    sessoes_->Senha = senha;
    // Six digits, as the card network's NSU: the coupon's payment row keeps no more. Runs started
    // at different minutes of the day draw from different thousands.
    nsu_ = 100000 + (QDateTime::currentSecsSinceEpoch() / 60 % 900) * 1000;
    return sessoes_->conecte();
}

bool PontePOSSimulada::GraveRespostaCartao(const QString& terminal, const QHash<QString, QString>& campos) {
    if (!sessoes_) return false;
    Transacao t(sessoes_.get());
    for (auto it = campos.cbegin(); it != campos.cend(); ++it) {
        Consulta q(sessoes_.get(), &t);
        q.definaSQL({QStringLiteral("update or insert into VERUZID_FIELDS (INDEXFIELD, CAMPO, VALOR)"),
                     QStringLiteral("values (:INDEXFIELD, :CAMPO, :VALOR) matching (INDEXFIELD, CAMPO)")});
        q.parametro("INDEXFIELD", ValorSQL(terminal));
        q.parametro("CAMPO", ValorSQL(it.key()));
        q.parametro("VALOR", ValorSQL(it.value().left(512)));
        if (!q.execute()) {
            t.desfaca();
            return false;
        }
    }
    return t.confirme();
}

bool PontePOSSimulada::escute(quint16 porta) {
    http_ = new QTcpServer(this);
    connect(http_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = http_->nextPendingConnection()) {
            // Each request once, the connection closed at its answer: what the browser sent after
            // it is never served.
            auto* leitor = new LeitorHttp(s, {16 * 1024, TamanhoMaximo, LimiteLeituraMs});
            connect(leitor, &LeitorHttp::pedido, this, [this, s](const PedidoHttp& p) { atenda(s, p); });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
    return http_->listen(QHostAddress::LocalHost, porta);
}

quint16 PontePOSSimulada::porta() const { return http_ ? http_->serverPort() : 0; }

QString PontePOSSimulada::endereco() const {
    return QStringLiteral("http://127.0.0.1:") + QString::number(porta()) + QLatin1Char('/');
}

QStringList PontePOSSimulada::LinhasRequisicao(const QByteArray& metodo, const QByteArray& alvo,
                                               const QHash<QByteArray, QByteArray>& cabecalhos,
                                               const QByteArray& corpo, const QString& enderecoTerminal,
                                               const QString& versao) {
    const QUrl url(QString::fromLatin1(alvo));
    if (!url.path().startsWith(QLatin1String("/veruzid.php"))) return {};
    QStringList linhas;
    AdicioneCampos(linhas, QStringLiteral("QUERY."), url.query(QUrl::FullyEncoded).toLatin1());
    if (metodo == "POST") AdicioneCampos(linhas, QStringLiteral("CONTENT."), corpo);
    QString agente = QString::fromLatin1(cabecalhos.value("user-agent"));
    agente.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    linhas << QStringLiteral("SYSTEM.REMOTE_ADDR=") + enderecoTerminal << QStringLiteral("SYSTEM.USER_AGENT=") + agente
           << QStringLiteral("SYSTEM.VERSAO_PHP=") + versao;
    return linhas;
}

void PontePOSSimulada::atenda(QTcpSocket* navegador, const PedidoHttp& pedido) {
    QHash<QByteArray, QByteArray> cabecalhos;
    for (const auto& [nome, valor] : pedido.cabecalhos)
        if (!cabecalhos.contains(nome)) cabecalhos.insert(nome, valor);
    const QByteArray& corpo = pedido.corpo;
    QHostAddress peer = navegador->peerAddress();
    bool v4 = false;
    const quint32 ip = peer.toIPv4Address(&v4);
    if (v4) peer = QHostAddress(ip);
    QStringList requisicao;
    const QString caminho = QUrl(QString::fromLatin1(pedido.alvo)).path();
    // The browser's start: the terminal's home is the bridge's script.
    if (caminho == QLatin1String("/")) {
        responda(navegador, 200,
                 "<html><head><meta http-equiv=\"refresh\" content=\"0; url=/veruzid.php/req\"></head><body>"
                 "<a href=\"/veruzid.php/req\">veruzid.php</a></body></html>");
        return;
    }
    if (caminho.startsWith(QLatin1String("/getsitef_cartao.php"))) {
        // The card application's reading: a browser has no card, so it types the card's number,
        // or goes to the typed login.
        const QString cartao = leituraCartao(pedido.metodo, pedido.alvo, corpo, peer.toString());
        if (cartao.isEmpty()) {
            responda(navegador, 200, PaginaLeituraCartao(sessoes_ != nullptr));
            return;
        }
        requisicao = LinhasRequisicao("GET", "/veruzid.php/req?action=GET_CARTAO", cabecalhos, {}, peer.toString(), versao);
    } else if (caminho.startsWith(QLatin1String("/getsitef_trn1.php"))) {
        if (!transacaoCartao(pedido.metodo, pedido.alvo, corpo, peer.toString())) {
            responda(navegador, 502, "<html><body>Card application unavailable</body></html>");
            return;
        }
        requisicao = LinhasRequisicao("GET", "/veruzid.php/req?action=TEF_RESPOSTA_TRN1", cabecalhos, {},
                                      peer.toString(), versao);
    } else {
        requisicao = LinhasRequisicao(pedido.metodo, pedido.alvo, cabecalhos, corpo, peer.toString(), versao);
    }
    if (requisicao.isEmpty()) {
        responda(navegador, 404, "<html><body>Not found</body></html>");
        return;
    }
    auto* servidor = new QTcpSocket(navegador);
    struct Resposta {
        QByteArray dados;
        bool feita = false;
    };
    auto resposta = std::make_shared<Resposta>();
    connect(servidor, &QTcpSocket::connected, servidor,
            [servidor, quadro = quadro_ponte::Monte(requisicao, segredo_)] { servidor->write(quadro); });
    const auto termine = [this, navegador, servidor, resposta](bool completa) {
        if (resposta->feita) return;
        resposta->feita = true;
        QByteArray pagina = resposta->dados;
        servidor->disconnect();
        servidor->deleteLater();
        if (completa) {
            pagina.chop(2);
            pagina = ComoNoTerminal(pagina);
        }
        responda(navegador, completa ? 200 : 502, completa ? pagina : QByteArray("<html><body>PDV server unavailable</body></html>"));
    };
    connect(servidor, &QTcpSocket::readyRead, servidor, [servidor, resposta, termine] {
        resposta->dados += servidor->readAll();
        if (resposta->dados.size() > 4 * TamanhoMaximo) termine(false);
        else if (resposta->dados.endsWith("\n\r")) termine(true);
    });
    connect(servidor, &QTcpSocket::errorOccurred, servidor, [termine] { termine(false); });
    servidor->connectToHost(servidor_, portaServidor_);
}

QByteArray PontePOSSimulada::ComoNoTerminal(QByteArray pagina) {
    // The terminals' browser shows each link as a line of its menu and keeps the blanks of the
    // aligned texts; a desktop browser is told to do the same.
    static const QByteArray estilo = "<style>a{display:block}body{font-family:monospace;white-space:pre}</style>";
    const qsizetype fim = pagina.indexOf("</head>");
    if (fim >= 0 && !pagina.contains(estilo)) pagina.insert(fim, estilo);
    return pagina;
}

void PontePOSSimulada::responda(QTcpSocket* navegador, int status, const QByteArray& html) {
    if (LeitorHttp* leitor = LeitorHttp::De(navegador)) leitor->responda(status, "text/html; charset=windows-1252", html);
}

bool PontePOSSimulada::transacaoCartao(const QByteArray& metodo, const QByteArray& alvo, const QByteArray& corpo,
                                       const QString& terminal) {
    QStringList linhas;
    AdicioneCampos(linhas, QString(), QUrl(QString::fromLatin1(alvo)).query(QUrl::FullyEncoded).toLatin1());
    if (metodo == "POST") AdicioneCampos(linhas, QString(), corpo);
    ultimoPedidoCartao.clear();
    for (const QString& l : linhas) {
        const qsizetype igual = l.indexOf(QLatin1Char('='));
        ultimoPedidoCartao.insert(l.left(igual), l.mid(igual + 1));
    }
    // A wallet form: no card transaction. A touch-screen terminal's application shows the QR text
    // and answers with its response code only (4: the attendant gave up); a keypad terminal's
    // form only asks the server to consult the order.
    if (!ultimoPedidoCartao.contains(QStringLiteral("TRANS_HAB"))) {
        if (!ultimoPedidoCartao.contains(QStringLiteral("ITAUQRCODE"))) return true;
        const RespostaCartao r = respostasCartao.isEmpty() ? RespostaCartao() : respostasCartao.takeFirst();
        return GraveRespostaCartao(terminal, {{QStringLiteral("SITEF_CODRESP"), r.codResp}});
    }
    const RespostaCartao r = respostasCartao.isEmpty() ? RespostaCartao() : respostasCartao.takeFirst();
    const QString habilitadas = ultimoPedidoCartao.value(QStringLiteral("TRANS_HAB"));
    const QString codTrans = habilitadas.startsWith(QLatin1String("16;")) ? QStringLiteral("1")
                             : habilitadas.startsWith(QLatin1String("30;")) ? QStringLiteral("2")
                                                                            : QStringLiteral("3");
    QString centavos;
    for (QChar c : ultimoPedidoCartao.value(QStringLiteral("VALOR")))
        if (c.isDigit()) centavos += c;
    QStringList comprovante;
    for (int i = 99; i >= 1; --i) {
        const QString linha = ultimoPedidoCartao.value(QStringLiteral("IMP_%1").arg(i, 2, 10, QLatin1Char('0')));
        if (!linha.isEmpty()) comprovante << linha;
    }
    const bool aprovada = r.codResp == QLatin1String("0");
    if (++nsu_ > 999999) nsu_ = 100000;
    const QString nsu = aprovada && !r.semNSU ? QString::number(nsu_) : QString();
    QHash<QString, QString> campos;
    for (const QString& c : CamposRespostaSitef()) campos.insert(c, QString());
    campos[QStringLiteral("SITEF_TIPO_TRN")] = ultimoPedidoCartao.value(QStringLiteral("TIPO_TRN"));
    campos[QStringLiteral("SITEF_EMPRESA")] = QStringLiteral("00000000");
    campos[QStringLiteral("SITEF_TERMINAL")] = QStringLiteral("SIM") + terminal.section(QLatin1Char('.'), -1);
    campos[QStringLiteral("SITEF_CODRESP")] = r.codResp;
    campos[QStringLiteral("SITEF_CODTRANS")] = codTrans;
    campos[QStringLiteral("SITEF_NSU_SITEF")] = nsu;
    campos[QStringLiteral("SITEF_VALOR")] = centavos;
    if (aprovada) {
        campos[QStringLiteral("SITEF_NSU_HOST")] = QStringLiteral("H") + nsu;
        campos[QStringLiteral("SITEF_REDE_AUT")] = r.rede;
        campos[QStringLiteral("SITEF_BANDEIRA")] = r.bandeira;
        campos[QStringLiteral("SITEF_NUM_PARC")] = QStringLiteral("1");
        campos[QStringLiteral("SITEF_TIPO_PARC")] = QStringLiteral("0");
        campos[QStringLiteral("SITEF_COD_AUTORIZACAO")] = QStringLiteral("A") + nsu;
        campos[QStringLiteral("SITEF_COMP_1VIA")] = comprovante.join(QLatin1Char('\n'));
        campos[QStringLiteral("SITEF_COMP_2VIA")] = comprovante.join(QLatin1Char('\n'));
        campos[QStringLiteral("SITEF_PAN_CARTAO_MASCARADO")] = QStringLiteral("411111******1111");
        campos[QStringLiteral("SITEF_VENCIMENTO_CARTAO")] = QStringLiteral("1230");
        campos[QStringLiteral("SITEF_NOME_PORTADOR")] = QStringLiteral("PORTADOR SIMULADO");
    }
    return GraveRespostaCartao(terminal, campos);
}

QString PontePOSSimulada::leituraCartao(const QByteArray& metodo, const QByteArray& alvo, const QByteArray& corpo,
                                        const QString& terminal) {
    QStringList linhas;
    AdicioneCampos(linhas, QString(), QUrl(QString::fromLatin1(alvo)).query(QUrl::FullyEncoded).toLatin1());
    if (metodo == "POST") AdicioneCampos(linhas, QString(), corpo);
    QString cartao;
    for (QChar c : ReturnRestoItemPrefixo(linhas, QStringLiteral("CARTAO=")))
        if (c.isDigit() || c == QLatin1Char('*')) cartao += c;
    if (cartao.isEmpty() || !sessoes_) return {};
    const QHash<QString, QString> campos{{QStringLiteral("SITEF_CODRESP"), QStringLiteral("0")},
                                         {QStringLiteral("SITEF_TRILHA1_MASCARADO"), cartao.left(19)},
                                         {QStringLiteral("SITEF_PAN_CARTAO_MASCARADO"), QString()}};
    return GraveRespostaCartao(terminal, campos) ? cartao : QString();
}
