#include "pdvserver/tcp/servidor_tcp.h"

#include "pdvserver/tcp/requisicoes_atendidas.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "registry/employees/funcionarios.h"
#include "server/estado_servidor.h"
#include "registry/produtos/produtos.h"
#include "customers/fichas/requisicoes_fichas.h"
#include "sales/frmvendas_main.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

QPointer<TfrmTCP> g_servidorTCP;

// The sales screen's information label while a request is handled, when there is a sales screen.
void avisoAtualizacao(bool ativo) {
    if (TfrmVendas_Main* tela = frmVendas_Main()) tela->MostreAvisoAtualizacao(ativo);
}

const QString NaoReconhecida = QStringLiteral("REQUISICAO NAO RECONHECIDA PELO SERVIDOR");
// Requests whose handlers belong to parts of the program this version does not have.
const QString NaoDisponivel = QStringLiteral("REQUISICAO NAO DISPONIVEL NESTA VERSAO DO PDV");
constexpr int TamanhoMaximoLogTCP = 2000;

// A peer's text in the log stays on its line: its line breaks are shown, not written.
QString umaLinha(QString texto) {
    return texto.replace(u'\r', QLatin1String("\\r")).replace(u'\n', QLatin1String("\\n"));
}

QString campoRespostaTCP(const QString& valor) { return DelimitadorCampos + valor + DelimitadorCampos; }

// The station's copy id of the back-office installation: the fourth line of PEMUGAS.ID.
int32_t idCopiaEstacao() {
    QStringList linhas;
    if (LeiaArquivoTexto(encontreArquivo(frmMain().PastaDados, QStringLiteral("PEMUGAS.ID")), linhas) !=
        LeituraArquivo::Ok)
        return 0;
    return TextoToInteiro(linhas.value(3).trimmed());
}

qint64 numeroCNPJTCP(const QString& texto) {
    QString d;
    for (QChar c : texto)
        if (c.isDigit()) d += c;
    return d.left(18).toLongLong();
}

QString digitosCNPJTCP(const QString& texto) {
    QString d;
    for (QChar c : texto)
        if (c.isDigit()) d += c;
    return d;
}

// The code the request asks about: the parameters' second field, or the first when only one
// came.
QString codigoParametroTCP(const QStringList& parametros) {
    return parametros.size() > 1 ? parametros[1].trimmed() : parametros.value(0).trimmed();
}

// Password fields keep their place in the answers, empty: no peer gets the employees' codes.
QString ServerResponda_Funcionario(const QStringList& parametros) {
    const QString codigo = codigoParametroTCP(parametros);
    RegFuncionario f;
    bool ok = false;
    const int32_t numero = codigo.toInt(&ok);
    if (!ok || !ReturnFuncionario_ByCodigo(f, numero))
        return QStringLiteral("FUNCIONARIO CODIGO ") + codigo.left(20) + QStringLiteral(" NAO ENCONTRADO!");
    return campoRespostaTCP(QString::number(f.leia<"INDEXFIELD">())) + campoRespostaTCP(QString::number(f.leia<"CODIGOPEMU">())) +
           campoRespostaTCP(f.leia<"NOME">().trimmed()) + campoRespostaTCP(QString());
}

QString ServerResponda_ListaFuncionarios() {
    if (!QFileInfo::exists(ArquivoFuncionarios()))
        return QStringLiteral("NENHUM FUNCIONARIO FOI ENCONTRADO (ARQUIVO NAO ENCONTRADO).");
    QStringList indices, codigosPemu, codigos, nomes;
    ListeFuncionarios(false, indices, codigosPemu, codigos, nomes);
    QString resposta;
    const auto barra = [](const QString& v) { return u'|' + v + u'|'; };
    for (int i = 0; i < indices.size(); ++i)
        resposta += DelimitadorCampos + barra(nomes.value(i).trimmed()) + barra(QString()) + barra(codigosPemu.value(i)) +
                    barra(codigos.value(i)) + barra(indices.value(i)) + DelimitadorCampos;
    return resposta;
}

QString ServerResponda_Produto(const QStringList& parametros) {
    const QString codigo = codigoParametroTCP(parametros);
    bool ok = false;
    const Valor codigoBarra = TextoToValor(codigo, &ok);
    RegProduto p;
    if (!ok || codigo.isEmpty() || !ReturnProdutoMain_ByCodBarraIndexado(codigoBarra, p))
        return QStringLiteral("PRODUTO CODIGO ") + codigo.left(20) + QStringLiteral(" NAO ENCONTRADO!");
    return campoRespostaTCP(QString::number(p.leia<"INDEXFIELD">())) + campoRespostaTCP(QString::number(p.leia<"CODIGOPEMU">())) +
           campoRespostaTCP(p.leia<"DESCRICAO">().trimmed()) + campoRespostaTCP(ValorToTexto(p.leia<"VENDAFINAL">()));
}

bool RegistreAtualizacaoEstoque(const QString& parametros, QString& resposta) {
    // Answered OK only once the line is on the disk: the back office sends it no more.
    if (!anexeLinhaSincronizada(caminho(frmMain().PastaDados, QStringLiteral("W6169004E.ATU")), parametros)) {
        resposta = QStringLiteral("ERRO AO REGISTRAR ATUALIZACAO DE ESTOQUE NO PDV.");
        return false;
    }
    return true;
}

}  // namespace

ConfigServidorTCP LeiaConfigServidorTCP(const QStringList& config) {
    ConfigServidorTCP c;
    const QString secao = QStringLiteral("Servidor PDV");
    c.ServidorTCPHabilitado = LeiaINI(secao, QStringLiteral("Habilitar servidor PDV via porta TCP"), config) == u"S";
    const int porta = TextoToInteiro(LeiaINI(secao, QStringLiteral("Porta TCP para comunicacao"), config));
    c.PortaTCPComunicacao = porta < 1 || porta > 65535 ? TfrmTCP::PortaPadrao : porta;
    return c;
}

ConfigServidorTCP& configServidorTCP() {
    static ConfigServidorTCP c;
    return c;
}

void RegistreLogTCP(const QString& mensagem) {
    const QDateTime agora = relogio().agora();
    const QString arquivo = caminho(frmMain().PastaLog, QStringLiteral("ATUALIZACAO AUTOMATICA TCP - ") +
                                                            agora.toString(QStringLiteral("MM-yyyy")) +
                                                            QStringLiteral(".LOG"));
    anexeLinhaNomeExato(arquivo, u'(' + agora.toString(QStringLiteral("dd/MM/yyyy")) + u' ' +
                                     agora.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(") ") +
                                     umaLinha(mensagem.left(TamanhoMaximoLogTCP)));
}

TfrmTCP::TfrmTCP(QObject* pai) : QObject(pai) {}

TfrmTCP::~TfrmTCP() {
    if (servidor_) servidor_->close();
    if (g_servidorTCP.data() == this) estadoServidor().ServidorTCPAtivo = false;
}

TfrmTCP* TfrmTCP::instancia() { return g_servidorTCP.data(); }

void TfrmTCP::FecheServidor() { delete g_servidorTCP.data(); }

bool TfrmTCP::AbraPortaTCP() {
    const ConfigServidorTCP& c = configServidorTCP();
    FecheServidor();
    if (!c.ServidorTCPHabilitado) return false;
    auto* forma = new TfrmTCP;
    const QString porta = QString::number(c.PortaTCPComunicacao);
    EstadoMain& e = frmMain();
    e.ProcessandoAbrirSemBarra(QStringLiteral("Abrindo conexão TCP na porta ") + porta + QStringLiteral(", aguarde..."));
    const bool ok = forma->escute(c.PortaTCPComunicacao);
    e.ProcessandoFechar();
    if (!ok) {
        emit forma->indicador(Qt::red, QStringLiteral("Servidor TCP do PDV\rPorta TCP: ") + porta +
                                           QStringLiteral("\rSEM CONEXÃO - Verifique as configurações do FireWall"));
        RegistreLogTCP(QStringLiteral("ERRO AO ABRIR A PORTA TCP ") + porta);
        delete forma;
        return false;
    }
    g_servidorTCP = forma;
    estadoServidor().ServidorTCPAtivo = forma->porta() != 0;
    emit forma->indicador(QColor(0, 255, 0), QStringLiteral("Servidor TCP do PDV\rPorta TCP: ") + porta);
    return true;
}

bool TfrmTCP::escute(int porta) {
    delete servidor_;
    servidor_ = new QTcpServer(this);
    connect(servidor_, &QTcpServer::newConnection, this, &TfrmTCP::ServerSocketClientConnect);
    return servidor_->listen(QHostAddress::Any, quint16(porta));
}

quint16 TfrmTCP::porta() const { return servidor_ ? servidor_->serverPort() : 0; }

QString TfrmTCP::StatusBar() const { return QStringLiteral("Conexões Ativas: %1").arg(conexoes_.size()); }

bool TfrmTCP::PeerPermitido(const QHostAddress& endereco) {
    bool mapeado = false;
    const quint32 v4 = endereco.toIPv4Address(&mapeado);
    if (endereco.isLoopback()) return true;
    if (mapeado) {
        return (v4 >> 24) == 10 || (v4 >> 20) == ((172u << 4) | 1u) || (v4 >> 16) == ((192u << 8) | 168u) ||
               (v4 >> 16) == ((169u << 8) | 254u);
    }
    const Q_IPV6ADDR a = endereco.toIPv6Address();
    return (a[0] & 0xFE) == 0xFC || (a[0] == 0xFE && (a[1] & 0xC0) == 0x80);
}

void TfrmTCP::ServerSocketClientConnect() {
    while (QTcpSocket* s = servidor_->nextPendingConnection()) {
        const QString endereco = s->peerAddress().toString();
        if (!PeerPermitido(s->peerAddress())) {
            RegistreLogTCP(QStringLiteral("CONEXAO RECUSADA DE ") + endereco + QStringLiteral(" (FORA DA REDE LOCAL)"));
            s->abort();
            s->deleteLater();
            continue;
        }
        conexoes_ << endereco;
        leituras_.insert(s, {});
        connect(s, &QTcpSocket::readyRead, this, [this, s] { ServerSocketClientRead(s); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] { ServerSocketClientDisconnect(s); });
        // Socket errors raise nothing: the disconnection follows.
        connect(s, &QTcpSocket::errorOccurred, this, [](QAbstractSocket::SocketError) {});
    }
}

void TfrmTCP::ServerSocketClientDisconnect(QTcpSocket* s) {
    conexoes_.removeOne(s->peerAddress().toString());
    leituras_.remove(s);
    // Its unfinished requests can never end: their packets come only on this connection.
    for (int i = int(ConexoesPendentes.size()) - 1; i >= 0; --i)
        if (ConexoesPendentes[i] == s) removaPendente(i);
    s->deleteLater();
}

void TfrmTCP::ServerSocketClientRead(QTcpSocket* s) {
    auto it = leituras_.find(s);
    if (it == leituras_.end()) return;
    Leitura& l = *it;
    // Bytes of a packet begun long ago belong to no packet any more.
    if (!l.acumulado.isEmpty() && l.desde.isValid() && l.desde.elapsed() > LimitePacoteParcialMs) {
        RegistreLogTCP(QStringLiteral("PACOTE INCOMPLETO DESCARTADO DE ") + s->peerAddress().toString());
        l.acumulado.clear();
    }
    if (l.acumulado.isEmpty()) l.desde.start();
    l.acumulado += s->readAll();
    for (;;) {
        PacoteRecebido p;
        const LeituraPacote r = ExtraiaPacote(l.acumulado, p);
        if (r == LeituraPacote::Incompleto) break;
        if (l.acumulado.isEmpty()) l.desde.invalidate();
        else l.desde.start();
        switch (r) {
        case LeituraPacote::Ok: recebaPacote(s, p); break;
        case LeituraPacote::Controle:
            RegistreLogTCP(QStringLiteral("PACOTE COM CONTROLE INVALIDO DESCARTADO DE ") + s->peerAddress().toString());
            s->write(MonteConfirmacaoPacote(p.cabecalho, QStringLiteral("ERRO CHECKSUM")));
            break;
        case LeituraPacote::Malformado:
            RegistreLogTCP(QStringLiteral("PACOTE COM CABECALHO INVALIDO DESCARTADO DE ") + s->peerAddress().toString());
            break;
        case LeituraPacote::Lixo:
            RegistreLogTCP(QStringLiteral("DADOS NAO RECONHECIDOS DESCARTADOS DE ") + s->peerAddress().toString());
            break;
        case LeituraPacote::Incompleto: break;
        }
        // The socket may have gone inside a handler.
        if (!leituras_.contains(s)) return;
    }
}

void TfrmTCP::removaPendente(int i) {
    IdsPendentes.removeAt(i);
    UltimosPacotes.removeAt(i);
    DadosPendentes.removeAt(i);
    InicioPendentes.removeAt(i);
    ConexoesPendentes.removeAt(i);
    EnderecosPendentes.removeAt(i);
}

int TfrmTCP::pendenteDe(QTcpSocket* s, const QString& id) const {
    for (int i = 0; i < IdsPendentes.size(); ++i)
        if (ConexoesPendentes[i] == s && IdsPendentes[i] == id) return i;
    return -1;
}

bool TfrmTCP::abraVagaPendente(QTcpSocket* s, const QString& endereco) {
    if (ConexoesPendentes.count(s) >= MaximoPendentesConexao ||
        EnderecosPendentes.count(endereco) >= MaximoPendentesEndereco)
        return false;
    if (IdsPendentes.size() < MaximoPendentes) return true;
    QHash<QString, int> porEndereco;
    for (const QString& e : std::as_const(EnderecosPendentes)) ++porEndereco[e];
    QString maior;
    for (auto it = porEndereco.cbegin(); it != porEndereco.cend(); ++it)
        if (maior.isEmpty() || it.value() > porEndereco.value(maior)) maior = it.key();
    if (porEndereco.value(maior) <= porEndereco.value(endereco)) return false;
    const int i = int(EnderecosPendentes.indexOf(maior));  // the lists keep arrival order
    RegistreLogTCP(QStringLiteral("REQUISICAO INCOMPLETA DESCARTADA (LIMITE DE ") + maior + QStringLiteral("): ") +
                   IdsPendentes[i].left(60));
    removaPendente(i);
    return true;
}

void TfrmTCP::expirePendentes() {
    for (int i = int(IdsPendentes.size()) - 1; i >= 0; --i) {
        if (InicioPendentes[i].elapsed() <= limitePendenteMs_) continue;
        RegistreLogTCP(QStringLiteral("REQUISICAO INCOMPLETA DESCARTADA: ") + IdsPendentes[i].left(60));
        removaPendente(i);
    }
}

void TfrmTCP::recebaPacote(QTcpSocket* s, const PacoteRecebido& p) {
    parteRecebida_ = p.numero;
    if (p.numero == 1 && p.ultimo == u'S') {
        AtendaRequisicaoTCP(s, p.cabecalho, p.corpo, p.tipo, p.id);
        return;
    }
    expirePendentes();
    const int i = pendenteDe(s, p.id);
    if (i < 0) {
        if (p.numero >= 2) {
            s->write(MonteConfirmacaoPacote(p.cabecalho, QStringLiteral("NUMERO SEQUENCIAL INVALIDO")));
            return;
        }
        const QString endereco = s->peerAddress().toString();
        if (!abraVagaPendente(s, endereco)) {
            RegistreLogTCP(QStringLiteral("REQUISICAO RECUSADA: REQUISICOES INCOMPLETAS DEMAIS DE ") + endereco);
            return;
        }
        IdsPendentes << p.id;
        UltimosPacotes << QString::number(p.numero);
        DadosPendentes << p.corpo;
        InicioPendentes << QElapsedTimer();
        InicioPendentes.last().start();
        ConexoesPendentes << s;
        EnderecosPendentes << endereco;
        s->write(MonteConfirmacaoPacote(p.cabecalho, QStringLiteral("OK")));
        return;
    }
    const int ultimo = UltimosPacotes[i].toInt();
    if (p.numero == ultimo + 1) {
        if (DadosPendentes[i].size() + p.corpo.size() > TamanhoMaximoRequisicao) {
            RegistreLogTCP(QStringLiteral("REQUISICAO DESCARTADA: TAMANHO ACIMA DO LIMITE: ") + p.id.left(60));
            removaPendente(i);
            return;
        }
        UltimosPacotes[i] = QString::number(p.numero);
        DadosPendentes[i] += p.corpo;
        if (p.ultimo != u'S') {
            s->write(MonteConfirmacaoPacote(p.cabecalho, QStringLiteral("OK")));
            return;
        }
        const QByteArray corpo = DadosPendentes[i];
        removaPendente(i);
        AtendaRequisicaoTCP(s, p.cabecalho, corpo, p.tipo, p.id);
    } else if (p.numero > ultimo + 1) {
        s->write(MonteConfirmacaoPacote(p.cabecalho, QStringLiteral("ULTIMO PACOTE RECEBIDO = ") + QString::number(ultimo) +
                                                         QStringLiteral(". PACOTE ENVIADO = ") +
                                                         QString::number(p.numero)));
    } else {
        s->write(MonteConfirmacaoPacote(p.cabecalho, QStringLiteral("OK")));  // sent again: already stored
    }
}

bool TfrmTCP::ValideOrigemRequisicao(const QStringList& campos, QString& motivo) {
    if (campos.size() <= 6) {
        motivo = QStringLiteral("PROTOCOLO DO PEDIDO INCORRETO");
        return false;
    }
    const QString origens = QStringLiteral("|PEMUGAS|PEMUAUTOMACAO|RIVEDUREVOV|VEVUVUZER|PEMUPDV|RARAZORUDUZU|DAZOROZA|");
    if (campos[0].isEmpty() || campos[0].contains(u'|') || !origens.contains(u'|' + campos[0] + u'|')) {
        motivo = QStringLiteral("PRODUTO ORIGEM DO PEDIDO NÃO RECONHECIDA");
        return false;
    }
    if (campos[0] != u"PEMUGAS") return true;
    const int32_t idCopia = idCopiaEstacao();
    if (TextoToInteiro(campos[2]) != idCopia) {
        motivo = QStringLiteral("EMP PEMUGAS=") + campos[2].left(20) + QStringLiteral(". EMP PDV=") +
                 QString::number(idCopia) + QStringLiteral(". PEDIDO RECUSADO! Verifique suas configurações.");
        return false;
    }
    const QString cnpj = digitosCNPJTCP(frmMain().CNPJ);
    if (numeroCNPJTCP(campos[3]) != numeroCNPJTCP(cnpj)) {
        motivo = QStringLiteral("CNPJ PEMUGAS=") + campos[3].left(20) + QStringLiteral(". CNPJ PDV=") + cnpj +
                 QStringLiteral(". PEDIDO RECUSADO! Verifique suas configurações.");
        return false;
    }
    return true;
}

QString TfrmTCP::RespondaRequisicao(const QString& tipo, const QString& corpo, const QString& identidade) {
    if (tipo != u"C") return NaoReconhecida;
    QStringList campos;
    SepareCampos(DelimitadorCampos, corpo, campos);
    QString motivo;
    if (!ValideOrigemRequisicao(campos, motivo)) return motivo;
    const QStringList parametros = campos.mid(7);
    QString textoParametros;
    for (const QString& p : parametros) textoParametros += campoRespostaTCP(p);
    const QString comando = campos[6];
    if (comando == u"ATU_EST_PROD") {
        // Each update is one line of the file: a line break inside a parameter would make two.
        if (textoParametros.contains(u'\r') || textoParametros.contains(u'\n'))
            return QStringLiteral("ATUALIZACAO DE ESTOQUE RECUSADA: PARAMETRO COM QUEBRA DE LINHA.");
        // The same request served before, its answer lost: its line is in the file already.
        const QString arquivo = encontreArquivo(caminho(frmMain().PastaDados, QStringLiteral("W6169004E.ATU")));
        if (!identidade.isEmpty()) {
            if (SituacaoAtualizacaoEstoqueTCP(identidade, arquivo, textoParametros) == SituacaoAtualizacaoEstoque::Feita)
                return QStringLiteral("OK");
            if (!NoteAtualizacaoEstoqueTCP(identidade, arquivo))
                return QStringLiteral("ERRO AO REGISTRAR ATUALIZACAO DE ESTOQUE NO PDV.");
        }
        QString resposta;
        return RegistreAtualizacaoEstoque(textoParametros, resposta) ? QStringLiteral("OK") : resposta;
    }
    if (comando == u"ASK_RETURNFUNCIONARIOBYCODIGOID") return ServerResponda_Funcionario(parametros);
    if (comando == u"ASK_RETURNLISTACOMPLETAFUNCIONARIOS") return ServerResponda_ListaFuncionarios();
    if (comando == u"ASK_RETURNPRODUTOBYCODIGOVENDA") return ServerResponda_Produto(parametros);
    if (QString resposta; AtendaComandoFicha(comando, parametros, resposta, identidade)) return resposta;
    if (comando == u"ATU_PROD" || comando == u"REGISTRE_VENDAITEMFICHA" ||
        comando == u"REGISTRE_CANCELAMENTO_ULTIMO_ITEM_FICHA" || comando == u"ASK_RETURN_ULTIMO_PRODUTO_VENDIDO_FICHA" ||
        comando == u"ASK_SALDOFICHACONSUMO")
        return NaoDisponivel;
    return NaoReconhecida;
}

void TfrmTCP::AtendaRequisicaoTCP(QTcpSocket* s, const QByteArray& cabecalho, const QByteArray& corpo,
                                  const QString& tipo, const QString& id) {
    const QString texto = Codec::deWin1252(corpo);
    const QString endereco = EnderecoPeerTCP(s->peerAddress());
    // The id identifies the request: sent again, it gets the answer it had.
    if (const std::optional<QString> guardada = atendidas_.repetida(endereco, id, corpo)) {
        RegistreLogTCP(QStringLiteral("REQUISICAO REPETIDA (") + id.left(60) + QStringLiteral(") DE ") + endereco +
                       QStringLiteral(": RESPONDIDA COM A RESPOSTA JA DADA: ") + *guardada);
        s->write(MonteRespostaPacote(cabecalho, *guardada));
        return;
    }
    if (!atendidas_.comece(endereco, id)) {
        RegistreLogTCP(QStringLiteral("REQUISICAO REPETIDA (") + id.left(60) + QStringLiteral(") DE ") + endereco +
                       QStringLiteral(" ENQUANTO ATENDIDA: DESCARTADA"));
        return;
    }
    RegistreLogTCP(QStringLiteral("REQUISICAO RECEBIDA: ") + texto);
    avisoAtualizacao(true);
    const QString resposta = RespondaRequisicao(tipo, texto, IdentidadeRequisicaoTCP(endereco, id));
    avisoAtualizacao(false);
    atendidas_.termine(endereco, id);
    // A change refused changed nothing: sent again it is tried again. Any other answer is kept.
    if (resposta == QLatin1String("OK") || !MudaEstoqueOuValores(texto)) atendidas_.guarde(endereco, id, corpo, resposta);
    RegistreLogTCP(QStringLiteral("RESPOSTA A REQUISICAO RECEBIDA: ") + resposta);
    // The socket may have gone while the request was served.
    if (leituras_.contains(s)) s->write(MonteRespostaPacote(cabecalho, resposta));
}

bool TfrmTCP::MudaEstoqueOuValores(const QString& corpo) {
    QStringList campos;
    SepareCampos(DelimitadorCampos, corpo, campos);
    const QString comando = campos.value(6);
    return comando == u"ATU_EST_PROD" || comando == u"ATU_PROD" || comando == u"REGISTRE_VENDAITEMFICHA" ||
           comando == u"REGISTRE_CANCELAMENTO_ULTIMO_ITEM_FICHA";
}
