#include "server/links/comm.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/calendario.h"
#include "common/codec.h"
#include "common/desktop.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/verificacao.h"
#include "common/opcoes_retaguarda.h"
#include "data/bd.h"
#include "server/links/comm_janela.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>

#include <algorithm>

namespace {

QString textoComm(const char* texto) { return QString::fromUtf8(texto); }

const QChar MarcaAtividade = u'\u00BB';  // »

// A file that refuses to grow past its limit: a blob copy into it fails there, so an answer
// that is far larger than any real one never fills the disk.
class ArquivoLimitadoCOMM final : public QFile {
public:
    ArquivoLimitadoCOMM(const QString& nome, qint64 limite) : QFile(nome), limite_(limite) {}
    bool excedeu = false;

protected:
    qint64 writeData(const char* dados, qint64 tamanho) override {
        if (pos() + tamanho > limite_) {
            excedeu = true;
            return -1;
        }
        return QFile::writeData(dados, tamanho);
    }

private:
    qint64 limite_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// The table on the communication database

bool TabelaCOMMBD::disponivel() {
    TBD& bd = BD();
    if (frmMain().BDCommConectado && bd.IB_ConnectionCOMM.conectada() && bd.IB_ConnectionCOMM.verifique())
        return true;
    frmMain().BDCommConectado = false;
    return bd.FB_IniciarBancoCOMM();
}

bool TabelaCOMMBD::insira(int64_t id, const QString& dono, const QString& tipo, const QString& texto,
                          const QByteArray* anexo) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryCOMM(q, t);
    q->definaSQL(QStringList{QStringLiteral("INSERT INTO COMM (ID, OWNER, REQID, REQ, REQFILE, RESP, RESULTADO) VALUES ("),
                             QStringLiteral(":ID, :OWNER, :REQID, :REQ, :REQFILE, :RESP, :RESULTADO)")});
    q->parametro(QStringLiteral("ID"), id);
    q->parametro(QStringLiteral("OWNER"), dono);
    q->parametro(QStringLiteral("REQID"), tipo);
    q->parametro(QStringLiteral("REQ"), texto);
    if (anexo) q->parametro(QStringLiteral("REQFILE"), *anexo);
    q->parametro(QStringLiteral("RESP"), QString());
    q->parametro(QStringLiteral("RESULTADO"), QStringLiteral(" "));
    return BD().FB_ExecQueryProtegidoSilencioso(*q, *t);
}

bool TabelaCOMMBD::leia(int64_t id, LinhaCOMM& linha) {
    linha = LinhaCOMM();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryCOMM(q, t);
    q->definaSQL(QStringLiteral("SELECT ATENDIDO, PROCESSADO_DONE, PROCESSO_MENSAGEM, RESP, RESULTADO "
                                "FROM COMM WHERE ID=:ID"));
    q->parametro(QStringLiteral("ID"), id);
    if (!q->abra()) {
        t->desfaca();
        return false;
    }
    if (!q->eof()) {
        linha.existe = true;
        linha.atendido = q->campo(QStringLiteral("ATENDIDO")).valor();
        linha.processado = q->campo(QStringLiteral("PROCESSADO_DONE")).inteiro();
        linha.mensagem = q->campo(QStringLiteral("PROCESSO_MENSAGEM")).texto();
        linha.resp = q->campo(QStringLiteral("RESP")).texto();
        linha.resultado = q->campo(QStringLiteral("RESULTADO")).texto();
    }
    q->feche();
    t->confirme();
    return true;
}

ArquivoRespostaCOMM TabelaCOMMBD::salveArquivo(int64_t id, const QString& arquivo, qint64 limite) {
    if (QFile::exists(arquivo)) QFile::remove(arquivo);
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryCOMM(q, t);
    q->definaSQL(QStringLiteral("SELECT RESPFILE FROM COMM WHERE ID=:ID"));
    q->parametro(QStringLiteral("ID"), id);
    if (!q->abra()) {
        t->desfaca();
        return ArquivoRespostaCOMM::Falhou;
    }
    ArquivoRespostaCOMM r = ArquivoRespostaCOMM::Ausente;
    if (!q->eof() && !q->campo(QStringLiteral("RESPFILE")).nulo()) {
        ArquivoLimitadoCOMM f(arquivo, limite);
        if (!f.open(QIODevice::WriteOnly)) {
            r = ArquivoRespostaCOMM::Falhou;
        } else {
            const bool ok = q->campo(QStringLiteral("RESPFILE")).copieBlob(f);
            f.close();
            r = ok ? ArquivoRespostaCOMM::Salvo
                   : (f.excedeu ? ArquivoRespostaCOMM::AcimaDoLimite : ArquivoRespostaCOMM::Falhou);
            if (!ok) QFile::remove(arquivo);  // no half-written answer is left behind
        }
    }
    q->feche();
    t->confirme();
    return r;
}

int TabelaCOMMBD::feche(int64_t id, QChar resultado, const QString& mensagem, Valor agora) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryCOMM(q, t);
    QStringList sql{QStringLiteral("UPDATE COMM SET "), QStringLiteral(" PROCESSADO_DONE=100, "),
                    QStringLiteral(" PROCESSO_MENSAGEM=:MENSAGEM, ")};
    const bool comResultado = resultado != QChar(0) && resultado != u' ';
    if (comResultado) sql << QStringLiteral(" RESULTADO=:RESULTADO, ");
    // An answer the server wrote meanwhile is never overwritten by the till's close.
    sql << QStringLiteral(" ATENDIDO=:ATENDIDO ")
        << QStringLiteral(" WHERE ID=:ID AND (ATENDIDO IS NULL OR ATENDIDO <= 0)");
    q->definaSQL(sql);
    q->parametro(QStringLiteral("MENSAGEM"), mensagem.left(50));
    if (comResultado) q->parametro(QStringLiteral("RESULTADO"), QString(resultado));
    q->parametro(QStringLiteral("ATENDIDO"), agora);
    q->parametro(QStringLiteral("ID"), id);
    if (!BD().FB_ExecQueryProtegidoSilencioso(*q, *t)) return -1;
    return q->linhasAfetadas() > 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Keys, frames and settings

int64_t GereIDCOMM(quint64 tickMs) {
    QString digitos = QString::number(tickMs);
    std::reverse(digitos.begin(), digitos.end());
    return digitos.left(14).toLongLong();
}

QString DadosAvisoCOMM(const QString& tipo, int64_t id) {
    const QChar f = DelimitadorCampos;
    return f + tipo + f + f + QString::number(id) + f;
}

QByteArray MonteAvisoCOMM(const QString& maquina, const QString& versao, const QString& dados) {
    const char ff = char(0xFF);
    const auto campo = [&](const QByteArray& b) { return ff + b + ff; };
    QByteArray corpo;
    corpo += campo("[");
    corpo += campo(Codec::paraWin1252(maquina));
    corpo += campo("PEMUPDV");
    corpo += campo(Codec::paraWin1252(versao.toUpper()));
    corpo += campo(Codec::paraWin1252(dados));
    for (int i = 0; i < 4; ++i) corpo += campo({});
    const QString verificador = ReturnCodigoVerificador(Codec::deWin1252(corpo), 2);
    return corpo + campo(verificador.toLatin1()) + campo("]");
}

int LeiaPortaAvisoCOMM() {
    const QStringList linhas = LinhasOpcoesRetaguarda(QStringLiteral("WC6169779.PEMU"));
    const QString chave = QStringLiteral("OP43_COMM_PORTA_PING=");
    int porta = 0;
    for (const QString& l : linhas)
        if (l.startsWith(chave, Qt::CaseInsensitive)) porta = l.mid(chave.size()).trimmed().toInt();
    return porta > 0 && porta <= 65535 ? porta : 0;
}

// ---------------------------------------------------------------------------------------------
// The channel

const QString TCOMM::TextoProcesso =
    textoComm("ATENÇÃO - AGUARDE ...  ESTE PROCESSO NÃO DEVE SER INTERROMPIDO.");

TCOMM& TCOMM::instancia() {
    static TCOMM* unico = [] {
        auto* c = new TCOMM;
        // The program has its wait window; a program without screens waits without one.
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) InstaleJanelaCOMM(*c);
        return c;
    }();
    return *unico;
}

TCOMM::TCOMM(QObject* pai)
    : QObject(pai), tabela(std::make_unique<TabelaCOMMBD>()), aguarde(&AguardeMilissegundos),
      tick([] { return quint64(relogio().milissegundos()); }) {
    janela_.mensagem = textoComm("Comunicando, aguarde...");
    janela_.processo = TextoProcesso;
    janela_.tempo = textoComm("Aguarde...");
}

TCOMM::~TCOMM() = default;

int TCOMM::porta() { return portaAviso >= 0 ? portaAviso : LeiaPortaAvisoCOMM(); }

QString TCOMM::host() const { return frmMain().BancoComm.Maquina.trimmed(); }

void TCOMM::mude() {
    if (aoMudarJanela) aoMudarJanela();
}

void TCOMM::registre(const QString& linha) const { frmMain().GravarLogNomeado(QStringLiteral("COMM"), linha); }

void TCOMM::MostreMensagem(const QString& mensagem) {
    const ConfigBancoDados& b = frmMain().BancoComm;
    const QString maquina = host().isEmpty() ? QStringLiteral("LOCALHOST") : host();
    janela_.nomeServidor =
        textoComm("Máquina servidora de dados: ") + maquina + textoComm(" (Porta: ") + QString::number(b.Porta) + textoComm(")");
    janela_.mensagem = mensagem.isEmpty() ? textoComm("Processando, aguarde...") : mensagem;
    janela_.visivel = true;
    mude();
    aguarde(100);
}

void TCOMM::OculteMensagem() {
    janela_.visivel = false;
    janela_.mensagemServidor.clear();
    janela_.barra = 0;
    janela_.atividade = QString(MarcaAtividade);
    mude();
}

void TCOMM::AnimeAtividade() {
    if (janela_.atividade.size() >= 5)
        janela_.atividade.clear();
    else
        janela_.atividade += MarcaAtividade;
    mude();
}

void TCOMM::MostreTempo(qint64 decorridoMs, qint64 limiteMs) {
    janela_.tempo = decorridoMs < 1000 ? textoComm("Aguarde...")
                                       : textoComm("Tempo decorrido: ") + QString::number(decorridoMs / 1000) +
                                             textoComm("s.  Tempo limite: ") + QString::number(limiteMs / 1000) + textoComm("s.");
    mude();
}

bool TCOMM::COMM_SendREQ(const QString& tipo, const QString& texto, const QString& arquivo, int limiteSegundos,
                         QString& resp, QString& arquivoResposta) {
    resp.clear();
    arquivoResposta.clear();
    MostreMensagem(textoComm("Conectando ao servidor de dados, aguarde..."));
    if (!tabela->disponivel()) {
        OculteMensagem();
        MostreErro(textoComm("Erro ao conectar ao servidor do protocolo/COMM. Verifique as conexões de rede e tente novamente!"));
        return false;
    }
    MostreMensagem(textoComm("Enviando requisição para o servidor, aguarde..."));
    const EstadoMain& e = frmMain();
    const QString dono = QStringLiteral("PDV.") + QString::number(e.NumeroPDV) + u':' + e.NumeroSerieECF;
    QByteArray anexo;
    if (!arquivo.isEmpty()) {
        QFile f(arquivo);
        if (!f.exists() || !f.open(QIODevice::ReadOnly)) {
            OculteMensagem();
            return false;
        }
        anexo = f.readAll();
    }
    const int64_t id = GereIDCOMM(tick());
    if (!tabela->insira(id, dono, tipo, UpperCaseAcentuado(texto), arquivo.isEmpty() ? nullptr : &anexo)) {
        OculteMensagem();
        registre(QStringLiteral("%1 %2: falha ao inserir").arg(tipo).arg(id));
        MostreInformacao(textoComm("(COMM_SendREQFile) Erro 1 - Erro ao enviar arquivo através do protocolo/COMM. "
                           "Verifique as conexões de rede e tente novamente!"));
        return false;
    }
    registre(QStringLiteral("%1 %2: enviada").arg(tipo).arg(id));
    if (porta() > 0) {
        MostreMensagem(textoComm("Localizando o servidor via porta TCP, aguarde..."));
        if (!COMM_TCP_SendREQ(DadosAvisoCOMM(tipo, id))) {
            OculteMensagem();
            registre(QStringLiteral("%1 %2: aviso TCP falhou").arg(tipo).arg(id));
            MostreInformacao(textoComm("(COMM_SendREQ.COMM_TCP_SendREQ)\rErro de conexão TCP no servidor para postagem da "
                               "requisição de processamento! Por favor, verifique as conexões de rede e tente "
                               "novamente!"));
            return false;
        }
    }
    MostreMensagem(textoComm("Aguardando resposta do servidor..."));
    const qint64 limiteMs = qint64(limiteSegundos) * 1000;
    qint64 decorrido = 0;
    int ultimoProgresso = 0;
    const auto respondida = [&](const LinhaCOMM& linha) {
        resp = linha.resp;
        QDir().mkpath(frmMain().PastaTemp);
        const QString destino = QDir(frmMain().PastaTemp).filePath(QString::number(id) + QStringLiteral(".TMP"));
        const ArquivoRespostaCOMM a = tabela->salveArquivo(id, destino, limiteArquivoResposta);
        if (a == ArquivoRespostaCOMM::Salvo) arquivoResposta = destino;
        OculteMensagem();
        if (a == ArquivoRespostaCOMM::AcimaDoLimite) {
            // An answer this large is no answer of the back office's: it is refused, never read.
            registre(QStringLiteral("%1 %2: resposta acima do limite").arg(tipo).arg(id));
            resp.clear();
            MostreErro(textoComm("ERRO - Resposta do servidor COMM recusada: arquivo de resposta acima do limite de ") +
                       QString::number(limiteArquivoResposta) + textoComm(" bytes!"));
            return false;
        }
        const bool ok = linha.resultado == QLatin1String("S");
        registre(QStringLiteral("%1 %2: respondida (%3)").arg(tipo).arg(id).arg(linha.resultado));
        return ok;
    };
    for (;;) {
        LinhaCOMM linha;
        if (tabela->leia(id, linha) && linha.existe) {
            if (linha.atendido > Valor()) return respondida(linha);
            if (linha.processado >= 1) {
                if (linha.processado != ultimoProgresso) decorrido = 0;
                janela_.mensagemServidor = linha.mensagem;
                janela_.barra = std::clamp(linha.processado, 0, 100);
                mude();
            }
            ultimoProgresso = linha.processado;
        }
        decorrido += intervaloMs;
        aguarde(intervaloMs);
        AnimeAtividade();
        MostreTempo(decorrido, limiteMs);
        if (decorrido > limiteMs) {
            const int fechou = tabela->feche(id, u'F', QStringLiteral("TIME-OUT DO SERVIDOR"), ReturnSegundosAgora());
            if (fechou == 0) {
                // The server answered between the last poll and the close: its answer counts.
                LinhaCOMM final;
                if (tabela->leia(id, final) && final.existe && final.atendido > Valor()) return respondida(final);
            }
            if (fechou < 0) MostreErro(textoComm("Erro SQL na alteração de registro na tabela do Protocolo/COMM"));
            registre(QStringLiteral("%1 %2: tempo esgotado").arg(tipo).arg(id));
            OculteMensagem();
            return false;
        }
    }
}

bool TCOMM::COMM_FecheRequisicao(const QString& id, QChar resultado, const QString& mensagem) {
    bool ok = false;
    const int64_t chave = id.trimmed().toLongLong(&ok);
    if (!ok || tabela->feche(chave, resultado, mensagem, ReturnSegundosAgora()) < 0) {
        MostreErro(textoComm("Erro SQL na alteração de registro na tabela do Protocolo/COMM"));
        return false;
    }
    return true;
}

bool TCOMM::COMM_TCP_Conecte(int esperaSegundos) {
    janela_.processo = TextoProcesso;
    mude();
    const int p = porta();
    if (p <= 0) return false;
    if (!socket_) {
        socket_ = new QTcpSocket(this);
        connect(socket_, &QTcpSocket::connected, this, [this] { estadoConexao_ = 0; });
        connect(socket_, &QTcpSocket::errorOccurred, this,
                [this](QAbstractSocket::SocketError erro) { estadoConexao_ = 100 + int(erro); });
        // Whatever the server sends back on the notice connection is read and dropped.
        connect(socket_, &QTcpSocket::readyRead, this, [this] { socket_->readAll(); });
    }
    estadoConexao_ = 1;
    socket_->abort();
    const QString h = host().isEmpty() ? QStringLiteral("LOCALHOST") : host();
    janela_.processo = textoComm("LOCALIZANDO SERVIDOR \"") + h + textoComm(":") + QString::number(p) + textoComm("\", AGUARDE...");
    mude();
    QString semPontos = h;
    semPontos.remove(u'.');
    QHostAddress endereco;
    if (!semPontos.isEmpty() && std::all_of(semPontos.begin(), semPontos.end(), [](QChar c) { return c.isDigit(); }) &&
        endereco.setAddress(h))
        socket_->connectToHost(endereco, quint16(p));
    else
        socket_->connectToHost(h.compare(QLatin1String("LOCALHOST"), Qt::CaseInsensitive) == 0
                                   ? QStringLiteral("localhost") : h,
                               quint16(p));
    const qint64 inicio = relogio().milissegundos();
    QElapsedTimer real;
    real.start();
    while (estadoConexao_ == 1 && std::min(relogio().milissegundos() - inicio, real.elapsed()) <= qint64(esperaSegundos) * 1000)
        aguarde(10);
    const bool ok = estadoConexao_ == 0 && socket_->state() == QAbstractSocket::ConnectedState;
    janela_.processo = TextoProcesso;
    mude();
    return ok;
}

bool TCOMM::COMM_TCP_SendREQ(const QString& dados) {
    janela_.processo = TextoProcesso;
    mude();
    if (porta() <= 0) return false;
    if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) {
        if (!COMM_TCP_Conecte(20)) return false;
    }
    const EstadoMain& e = frmMain();
    const QByteArray quadro = MonteAvisoCOMM(e.NomeMaquina, e.VersaoSistema, dados);
    const bool ok = socket_->write(quadro) == quadro.size() && socket_->flush();
    janela_.processo = TextoProcesso;
    mude();
    return ok;
}
