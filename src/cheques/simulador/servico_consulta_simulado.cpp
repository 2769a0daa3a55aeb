#include "cheques/simulador/servico_consulta_simulado.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/relogio.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

constexpr int TamanhoMaximoRequisicao = 4096;

QString hoje() { return relogio().agora().toString(QStringLiteral("ddMMyyyy")); }

QStringList principalVeriCCF(const QStringList& req, int sequencia) {
    return {QStringLiteral("WFP509"), QStringLiteral("00"), QStringLiteral("CONSULTA REALIZADA"),
            QStringLiteral("SIM%1").arg(sequencia, 6, 10, QLatin1Char('0')), {}, req.value(4), QStringLiteral("15031980"),
            {}};
}

QStringList passagens(bool hojeNoPosto) {
    QStringList l = {QStringLiteral("WFP505 - PASSAGENS COMERCIAIS"), QStringLiteral("2"), {}, {}, {}, {}, {}};
    l << QStringLiteral("10012026") << QStringLiteral("MERCADO BOM PRECO") << QString() << QString()
      << QStringLiteral("CAIXA 3") << QString();
    l << (hojeNoPosto ? hoje() : QStringLiteral("11012026")) << QStringLiteral("POSTO ESTRELA") << QString() << QString()
      << QStringLiteral("PISTA 1") << QString();
    return l;
}

}  // namespace

QString PastaServicoConsultaSimulado() { return caminho(frmMain().PastaDados, QStringLiteral("CONSULTA_CHEQUES_SIMULADA/")); }

ServicoConsultaSimulado::ServicoConsultaSimulado(const QString& pasta, QObject* parent) : QObject(parent), pasta_(pasta) {
    if (!pasta_.endsWith(u'/')) pasta_ += u'/';
    QDir().mkpath(pasta_);
}

ServicoConsultaSimulado::~ServicoConsultaSimulado() = default;

bool ServicoConsultaSimulado::escute(quint16 porta) {
    servidor_ = std::make_unique<QTcpServer>();
    if (!servidor_->listen(QHostAddress::LocalHost, porta)) return false;
    connect(servidor_.get(), &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = servidor_->nextPendingConnection()) atenda(s);
    });
    return true;
}

quint16 ServicoConsultaSimulado::porta() const { return servidor_ ? servidor_->serverPort() : 0; }

QString ServicoConsultaSimulado::chave(const char* nome, const QString& padrao) const {
    QStringList ini;
    if (!QFile::exists(pasta_ + QStringLiteral("SERVICO.INI")) || !CarregueINI(pasta_ + QStringLiteral("SERVICO.INI"), ini))
        return padrao;
    const QString v = LeiaINIOriginal(QStringLiteral("SERVICO"), QLatin1String(nome), ini).trimmed();
    return v.isEmpty() ? padrao : v;
}

bool ServicoConsultaSimulado::graveChave(const char* nome, const QString& valor) {
    return GraveChaveINI(pasta_ + QStringLiteral("SERVICO.INI"), QStringLiteral("SERVICO"), QLatin1String(nome), valor);
}

bool ServicoConsultaSimulado::definaModo(const QString& modo, const QString& resultado) {
    return graveChave("Modo", modo) && graveChave("Resultado", resultado);
}

bool ServicoConsultaSimulado::definaCredenciais(const QString& usuario, const QString& senha) {
    return graveChave("Usuario", usuario) && graveChave("Senha", senha);
}

bool ServicoConsultaSimulado::definaErro(const QString& codigo, const QString& texto) {
    return graveChave("Modo", QStringLiteral("ERRO")) && graveChave("Codigo", codigo) && graveChave("Texto", texto);
}

QStringList ServicoConsultaSimulado::jornal() const {
    QStringList l;
    CarregueArquivoTexto(pasta_ + QStringLiteral("JORNAL.TXT"), l);
    return l;
}

QString ServicoConsultaSimulado::resposta(const QString& requisicao, const QString& resultado, int sequencia) {
    const QStringList req = requisicao.split(u';');
    const bool atencao = resultado == u"ATENCAO", consta = resultado == u"CONSTA";
    QStringList campos;
    if (req.value(1) == u"02") {
        const QString numero = req.value(10).left(req.value(10).size() - 1), digito = req.value(10).right(1);
        campos = {QStringLiteral("WFP529"), QStringLiteral("00"), QStringLiteral("CONSULTA REALIZADA"),
                  QStringLiteral("VC%1").arg(sequencia, 6, 10, QLatin1Char('0')), {}, QStringLiteral("JOSE DA SILVA"),
                  {}, {}, {}, {}, req.value(4), QStringLiteral("CONSULTA COMPLETA"), {}, req.value(7), req.value(8),
                  req.value(9), numero, digito, numero, digito, {}, {}, req.value(13), req.value(12), req.value(15),
                  req.value(16), {}, QStringLiteral("BANCO SIMULADO"), {}, hoje(), QStringLiteral("1530"), {}};
        campos << QStringLiteral("00 - CONFIRMEI") << QStringLiteral("JOSE DA SILVA") << QStringLiteral("15031980")
               << (consta ? QStringLiteral("03 - SUSPENSA") : QStringLiteral("02 - REGULAR"));
        if (consta)
            campos << QStringLiteral("14 - CHEQUE SEM FUNDOS") << QStringLiteral("2") << QStringLiteral("05112026")
                   << QStringLiteral("237") << QStringLiteral("BRADESCO") << QStringLiteral("1234")
                   << QStringLiteral("VAREJO") << QStringLiteral("SP") << QStringLiteral("LOJA 12");
        if (atencao) campos << QStringLiteral("34 - TELECONFIRMA ERRO") << QStringLiteral("4");
        campos << passagens(false);
    } else {
        campos = principalVeriCCF(req, sequencia);
        if (consta)
            campos << QStringLiteral("JOSE DA SILVA") << req.value(7) << req.value(8) << QString() << QString()
                   << QStringLiteral("3") << QStringLiteral("02102026") << QString() << QString() << QString() << QString();
        campos << passagens(atencao);
    }
    return campos.join(u';') + u';';
}

void ServicoConsultaSimulado::atenda(QTcpSocket* s) {
    connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    auto recebido = std::make_shared<QByteArray>();
    connect(s, &QTcpSocket::readyRead, this, [this, s, recebido] {
        *recebido += s->readAll();
        if (recebido->size() > TamanhoMaximoRequisicao) {
            s->abort();
            return;
        }
        const qsizetype fim = recebido->indexOf('\r');
        if (fim < 0) return;
        const QString requisicao = Codec::deWin1252(recebido->left(fim));
        recebido->clear();
        anexeLinhas(pasta_ + QStringLiteral("JORNAL.TXT"), {requisicao});
        ++sequencia_;
        const QString modo = chave("Modo", QStringLiteral("NORMAL")).toUpper();
        const QStringList req = requisicao.split(u';');
        const QString usuario = chave("Usuario"), senha = chave("Senha");
        QByteArray linha;
        if (modo == u"SILENCIO") return;
        if (modo == u"ERRO" || (!usuario.isEmpty() && (req.value(17) != usuario || req.value(18) != senha))) {
            const QString codigo = modo == u"ERRO" ? chave("Codigo", QStringLiteral("99")) : QStringLiteral("12");
            const QString texto = modo == u"ERRO" ? chave("Texto", QStringLiteral("SERVICO INDISPONIVEL"))
                                                   : QStringLiteral("USUARIO OU SENHA INVALIDOS");
            linha = Codec::paraWin1252(QStringLiteral("WFP599;") + codigo + QStringLiteral(";E;000;;;") + texto + u';') + "\r\n";
        } else if (modo == u"LIXO") {
            linha = QByteArray("\x01\x02garbage\xff\xfe;;;#@!") + QByteArray(300, 'x') + "\n";
        } else if (modo == u"EXCESSO") {
            linha = QByteArray(40 * 1024, 'Z');
        } else {
            linha = Codec::paraWin1252(resposta(requisicao, chave("Resultado", QStringLiteral("OK")).toUpper(), sequencia_)) + "\r\n";
        }
        if (modo != u"DIVIDIDA") {
            s->write(linha);
            s->flush();
            if (aoResponder) aoResponder();
            return;
        }
        // Three pieces a little apart; the line feed only in the last.
        const qsizetype terco = linha.size() / 3;
        s->write(linha.left(terco));
        QPointer<QTcpSocket> p(s);
        QTimer::singleShot(60, s, [p, linha, terco] {
            if (p) p->write(linha.mid(terco, terco));
        });
        QTimer::singleShot(120, s, [p, linha, terco] {
            if (p) p->write(linha.mid(2 * terco));
        });
    });
}
