#include "server/links/link_servidor.h"

#include "common/desktop.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "data/bd.h"
#include "server/links/tabelas_comandos.h"

#include <vector>

using namespace tabelas_comandos;


namespace {

constexpr int EsperaMaximaComando = 65535;
constexpr int ValidadeSemEspera = 60;

struct PedidoRecebido {
    int32_t indice = 0;
    QString comando;
    Valor validade;
};

bool leiaPedidosRecebidos(Consulta& consulta, const QString& maquina, std::vector<PedidoRecebido>& pedidos) {
    consulta.feche();
    consulta.definaSQL({QStringLiteral("SELECT INDEXFIELD, VALIDADE, CMD FROM CLIENT_SERVER_CMD"),
                        QStringLiteral("WHERE TO_MACHINE=:TO_MACHINE AND DONE<=0 ORDER BY INDEXFIELD")});
    consulta.parametro(QStringLiteral("TO_MACHINE"), maquina);
    if (!consulta.abra()) return false;
    for (; !consulta.eof(); consulta.proximo())
        pedidos.push_back({consulta.campo(QStringLiteral("INDEXFIELD")).inteiro(),
                           consulta.campo(QStringLiteral("CMD")).texto(),
                           consulta.campo(QStringLiteral("VALIDADE")).valor()});
    consulta.feche();
    return true;
}

}  // namespace

LinkServidor::LinkServidor() {
    const EstadoMain& e = frmMain();
    NomeMaquina = CorteColuna(UpperCaseSemAcentos(e.NomeMaquina.trimmed()), TamanhoMaquina);
    UsuarioLogado = CorteColuna(UpperCaseSemAcentos(ReturnUsuarioWindows()), TamanhoUsuario);
    NumeroTerminal = QString::number(e.NumeroPDV);
    NumeroSerie = CorteColuna(e.NumeroSerieECF, TamanhoSerie);
    Status = QStringLiteral("1");
    const QChar d(u'\u00FE');
    // The automation module's version is not given to the link: its field goes empty.
    Versao = CorteColuna(QString(d) + QStringLiteral("PEMUPDV=") + e.VersaoSistema + d + d + QStringLiteral("PEMUAUT=") + d,
                         TamanhoVersao);
    alive_.setSingleShot(true);
    alive_.setInterval(IntervaloAliveMs);
    QObject::connect(&alive_, &QTimer::timeout, [this] { AliveTimer(); });
}

void LinkServidor::MostreMensagem(const QString& texto) {
    mensagem_ = texto;
    visivel_ = !texto.isEmpty();
    if (!visivel_) MostreProgresso(0);
    if (aoMudarMensagem) aoMudarMensagem(mensagem_, visivel_);
}

QColor LinkServidor::CorProgresso(int valor) {
    if (valor < 50) return QColor(Qt::green);
    if (valor > 74) return QColor(Qt::red);
    return QColor(0x80, 0x80, 0x00);  // olive
}

void LinkServidor::MostreProgresso(int valor) {
    progresso_ = qBound(0, valor, 100);
    if (aoMudarProgresso) aoMudarProgresso(progresso_, CorProgresso(progresso_));
}

void LinkServidor::inicie() { AliveTimer(); }

void LinkServidor::AliveTimer() {
    alive_.stop();
    GraveAlive();
    ExecuteComandosRecebidos();
    if (!parado_) alive_.start();
}

void LinkServidor::pare() {
    parado_ = true;
    alive_.stop();
}

bool LinkServidor::GraveAlive() {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    DataHoraBD agora;
    if (!LeiaDataHoraBD(*q, agora) || !agora.valida) return false;
    const Valor contato = agora.segundos();
    if (Inicio <= Valor()) Inicio = contato;

    const auto valores = [&](Consulta& c) {
        c.parametro(QStringLiteral("MACHINE_NAME"), NomeMaquina);
        c.parametro(QStringLiteral("LOGGEDUSER_NAME"), UsuarioLogado);
        c.parametro(QStringLiteral("NUMERO_ECF"), NumeroTerminal.toInt());
        c.parametro(QStringLiteral("NUMERO_SERIE_ECF"), NumeroSerie);
        c.parametro(QStringLiteral("UPTIME"), Inicio);
        c.parametro(QStringLiteral("LAST_PING"), contato);
        c.parametro(QStringLiteral("LAST_ACT"), CorteColuna(UpperCaseAcentuado(frmMain().StatusPDV), TamanhoAtividade));
        c.parametro(QStringLiteral("STATUS"), Status.toInt());
        c.parametro(QStringLiteral("VERSION"), Versao);
    };
    q->definaSQL({QStringLiteral("UPDATE CLIENT_SERVER_ACT SET LOGGEDUSER_NAME=:LOGGEDUSER_NAME, NUMERO_ECF=:NUMERO_ECF, "),
                  QStringLiteral(" NUMERO_SERIE_ECF=:NUMERO_SERIE_ECF, UPTIME=:UPTIME, LAST_PING=:LAST_PING, "),
                  QStringLiteral(" LAST_ACT=:LAST_ACT, STATUS=:STATUS, VERSION=:VERSION WHERE MACHINE_NAME=:MACHINE_NAME ")});
    valores(*q);
    if (!BD().FB_ExecQueryProtegidoSilencioso(*q, *t)) return false;
    if (q->linhasAfetadas() > 0) return true;
    q->definaSQL({QStringLiteral("INSERT INTO CLIENT_SERVER_ACT (MACHINE_NAME, LOGGEDUSER_NAME, NUMERO_ECF, NUMERO_SERIE_ECF, UPTIME, LAST_PING, "),
                  QStringLiteral(" LAST_ACT, STATUS, VERSION) "), QStringLiteral(" VALUES "),
                  QStringLiteral("(:MACHINE_NAME, :LOGGEDUSER_NAME, :NUMERO_ECF, :NUMERO_SERIE_ECF, :UPTIME, :LAST_PING, "),
                  QStringLiteral(" :LAST_ACT, :STATUS, :VERSION) ")});
    valores(*q);
    return BD().FB_ExecQueryProtegidoSilencioso(*q, *t) && q->linhasAfetadas() > 0;
}

QString LinkServidor::ExecuteComando(const QString& comando) const {
    return CorteColuna(QStringLiteral("ERRO - COMANDO \"") + comando + QStringLiteral("\" NÃO RECONHECIDO!"),
                       TamanhoResultado);
}

void LinkServidor::ExecuteComandosRecebidos() {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    DataHoraBD agora;
    if (!LeiaDataHoraBD(*q, agora)) return;
    if (!agora.valida) {
        MostreErro(MensagemDataHoraInvalida(agora));
        return;
    }
    std::vector<PedidoRecebido> pedidos;
    const bool lidos = leiaPedidosRecebidos(*q, NomeMaquina, pedidos);
    t->confirme();
    if (!lidos) return;
    const Valor feito = agora.segundos();
    for (const PedidoRecebido& p : pedidos) {
        const QString resposta =
            p.validade > Valor() && p.validade < feito
                ? QStringLiteral("EXPIRADO (LIDO EM ") + agora.data + QStringLiteral(" AS ") + agora.hora +
                      QStringLiteral(") - COMANDO NÃO EXECUTADO")
                : ExecuteComando(p.comando);
        q->definaSQL(QStringLiteral("UPDATE CLIENT_SERVER_CMD SET DONE=:DONE, RESULT=:RESULT WHERE INDEXFIELD=:INDEXFIELD"));
        q->parametro(QStringLiteral("DONE"), feito);
        q->parametro(QStringLiteral("RESULT"), resposta);
        q->parametro(QStringLiteral("INDEXFIELD"), p.indice);
        if (!BD().FB_ExecQueryProtegidoSilencioso(*q, *t)) return;
    }
}

bool LinkServidor::EnvieComando(const QString& comando, int esperaSegundos, QString& resposta, bool silencioso) {
    resposta.clear();
    const int espera = qBound(0, esperaSegundos, EsperaMaximaComando);
    if (comando.size() > TamanhoComando) {
        // Cut, the command would mean something else: it is not sent at all.
        frmMain().SystemLog(QStringLiteral("Comando para o servidor dos PDVs recusado: %1 caracteres, o limite é %2")
                                .arg(comando.size())
                                .arg(TamanhoComando));
        if (!silencioso)
            MostreErro(QStringLiteral("ATENÇÃO!\r\rComando para o servidor dos PDVs maior que %1 caracteres: não enviado.")
                           .arg(TamanhoComando));
        return false;
    }
    struct OculteAoSair {
        LinkServidor* link;
        bool silencioso;
        ~OculteAoSair() {
            if (!silencioso) link->MostreMensagem(QString());
        }
    } oculte{this, silencioso};

    TBD& bd = BD();
    ConsultaPtr q;
    TransacaoPtr t;
    bd.FB_CriarQueryServer(q, t);
    if (!silencioso) MostreMensagem(QStringLiteral("Comunicando com o servidor, aguarde..."));
    DataHoraBD agora;
    if (!LeiaDataHoraBD(*q, agora)) return false;
    if (!agora.valida) {
        MostreErro(MensagemDataHoraInvalida(agora));
        return false;
    }
    const int32_t indice = bd.FB_ProximoGenID(*q, QStringLiteral("CLIENT_SERVER_CMD_G1"));
    t->confirme();
    if (indice <= 0) {
        MostreErro(QStringLiteral("ATENÇÃO - ERRO CONEXÃO SQL!\r\rServidor NÃO retornou INDEXFIELD via GENERATOR para "
                                  "gravação do pedido CMD!"));
        return false;
    }
    q->definaSQL({QStringLiteral("INSERT INTO CLIENT_SERVER_CMD (INDEXFIELD, FROM_MACHINE, TO_MACHINE, VALIDADE, DONE, CMD, RESULT) VALUES "),
                  QStringLiteral("(:INDEXFIELD, :FROM_MACHINE, :TO_MACHINE, :VALIDADE, :DONE, :CMD, :RESULT)")});
    q->parametro(QStringLiteral("INDEXFIELD"), indice);
    q->parametro(QStringLiteral("FROM_MACHINE"), CorteColuna(frmMain().NomeMaquina, TamanhoMaquina));
    q->parametro(QStringLiteral("TO_MACHINE"), DestinoServidor);
    q->parametro(QStringLiteral("VALIDADE"), agora.segundos() + Valor::deInteiro(espera > 0 ? espera : ValidadeSemEspera));
    q->parametro(QStringLiteral("DONE"), 0);
    q->parametro(QStringLiteral("CMD"), comando);
    q->parametro(QStringLiteral("RESULT"), QString());
    if (!bd.FB_ExecQueryProtegidoSilencioso(*q, *t)) {
        MostreErro(QStringLiteral("ATENÇÃO - ERRO CONEXÃO SQL!\r\rErro SQL ao executar comando de gravação na tabela para "
                                  "execução de CMD!"));
        return false;
    }
    if (q->linhasAfetadas() <= 0) {
        MostreErro(QStringLiteral("ATENÇÃO - ERRO CONEXÃO SQL!\r\rErro SQL ao executar comando de gravação na tabela para "
                                  "execução de CMD (Ra=0)!"));
        return false;
    }
    if (espera == 0) return true;

    if (!silencioso) MostreMensagem(QStringLiteral("Aguardando resposta do servidor, aguarde..."));
    for (int tentativa = 0; tentativa <= espera; ++tentativa) {
        q->definaSQL(QStringLiteral("select RESULT from CLIENT_SERVER_CMD where INDEXFIELD=:INDEXFIELD and DONE<>0"));
        q->parametro(QStringLiteral("INDEXFIELD"), indice);
        if (q->abra() && !q->eof()) resposta = q->campo(QStringLiteral("RESULT")).texto();
        q->feche();
        t->confirme();
        // A row left unanswered stays in the table; the server still answers or expires it.
        if (!resposta.isEmpty() || tentativa == espera) break;
        AguardeMilissegundos(IntervaloRespostaMs);
    }
    return !resposta.isEmpty();
}

bool LinkServidor::ServidorOnLine() {
    MostreMensagem(QStringLiteral("Verificando se o SERVIDOR DOS PDVs está on-line e pronto para responder requisições, "
                                  "aguarde..."));
    QString resposta;
    const bool ok = EnvieComando(QStringLiteral("RUTHERE"), EsperaServidorOnLine, resposta, true);
    DesbloqueieTecladoMouse();
    if (ok) {
        MostreMensagem(QStringLiteral("Servidor \"") + resposta + QStringLiteral("\" ativo e pronto para atender requisições..."));
        AguardeMilissegundos(1000);
    }
    MostreMensagem(QString());
    return ok;
}

void LinkServidor::SoliciteAtualizacaoInternet() {
    QString resposta;
    EnvieComando(QStringLiteral("SERVER_REFRESH_INTERNET_STATUS"), 0, resposta, true);
}

void LinkServidor::SoliciteAtualizacaoSAT() {
    QString resposta;
    EnvieComando(QStringLiteral("SERVER_REFRESH_SAT_STATUS"), 0, resposta, true);
}

void LinkServidor::SoliciteFlushStandAlone() {
    QString resposta;
    EnvieComando(QStringLiteral("SERVER_FLUSH_STAND_ALONE"), 0, resposta, true);
}
