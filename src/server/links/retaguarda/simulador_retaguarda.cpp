#include "server/links/retaguarda/simulador_retaguarda.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "server/links/retaguarda/frota_retaguarda.h"
#include "server/links/retaguarda/vales_retaguarda.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace {

QString textoRet(const char* texto) { return QString::fromUtf8(texto); }

const QChar FeRet = DelimitadorCampos;
const QChar FdRet{u'\u00FD'};
constexpr int LimiteAviso = 4096;

QString registroRet(const QStringList& campos) {
    QString r;
    for (const QString& c : campos) r += FeRet + c + FeRet;
    return r;
}

QString itemRet(const QString& itens, const QString& chave) {
    QStringList lista;
    SepareCampos(FdRet, itens, lista);
    for (const QString& i : lista)
        if (i.startsWith(chave + u'=')) return i.mid(chave.size() + 1);
    return {};
}

QByteArray linhasRet(const QStringList& linhas) { return Codec::paraWin1252(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")); }

}  // namespace

SimuladorRetaguarda::SimuladorRetaguarda() {
    connect(&ciclo_, &QTimer::timeout, this, [this] { atendaPendentes(); });
}

SimuladorRetaguarda::~SimuladorRetaguarda() = default;

bool SimuladorRetaguarda::abra(const QString& banco, const QString& usuario, const QString& senha) {
    conexao_.BancoDados = banco;
    conexao_.Usuario = usuario;
    conexao_.Senha = senha;
    if (!conexao_.conecte()) {
        const bool local = !banco.contains(u':') || QFileInfo(banco).isAbsolute();
        if (local) QDir().mkpath(QFileInfo(banco).absolutePath());
        if (!conexao_.crieBanco()) {
            erro_ = conexao_.erro().texto();
            return false;
        }
    }
    const struct {
        const char* nome;
        const char* criacao;
    } tabelas[] = {
        {"COMM", "CREATE TABLE COMM (ID NUMERIC(18,0) NOT NULL PRIMARY KEY, OWNER VARCHAR(60), REQID VARCHAR(60), "
                 "REQ VARCHAR(8000), REQFILE BLOB SUB_TYPE 0, RESP VARCHAR(8000), RESULTADO CHAR(1), "
                 "ATENDIDO NUMERIC(18,4), PROCESSADO_DONE INTEGER DEFAULT 0, PROCESSO_MENSAGEM VARCHAR(100), "
                 "RESPFILE BLOB SUB_TYPE 0)"},
        {"RETAGUARDA_CONTAS", "CREATE TABLE RETAGUARDA_CONTAS (INDEXFIELD INTEGER NOT NULL PRIMARY KEY, "
                              "CARTAO VARCHAR(40), TITULAR VARCHAR(60), CPFCNPJ VARCHAR(20), RESTRICOES VARCHAR(60), "
                              "SALDO NUMERIC(18,4))"},
        {"RETAGUARDA_CONSULTAS", "CREATE TABLE RETAGUARDA_CONSULTAS (NUMERO INTEGER NOT NULL PRIMARY KEY, "
                                 "CORPO VARCHAR(4000))"},
        {"RETAGUARDA_TRANSACOES", "CREATE TABLE RETAGUARDA_TRANSACOES (CODIGO INTEGER NOT NULL PRIMARY KEY, "
                                  "CONTA INTEGER, VALOR NUMERIC(18,4), COMM_ID NUMERIC(18,0))"},
    };
    Consulta q(&conexao_);
    for (const auto& t : tabelas) {
        q.definaSQL(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME=:NOME"));
        q.parametro(QStringLiteral("NOME"), QString::fromLatin1(t.nome));
        if (!q.abra()) return erro_ = q.erro().texto(), false;
        const bool existe = !q.eof();
        q.feche();
        if (existe) continue;
        q.definaSQL(QString::fromLatin1(t.criacao));
        if (!q.execute()) return erro_ = q.erro().texto(), false;
        conexao_.transacaoPadrao().confirme();
        if (QByteArray(t.nome) != "RETAGUARDA_CONTAS") continue;
        // The accounts of the demonstration: one in order, one blocked.
        const struct {
            int id;
            const char *cartao, *titular, *cpf, *restricoes;
            int saldo;
        } contas[] = {{501, "6037000000000001", "MARIA DA SILVA", "52998224725", "", 150},
                      {502, "6037000000000002", "JOSE PEREIRA", "11144477735", "BLOQ", 0}};
        for (const auto& c : contas) {
            q.definaSQL(QStringLiteral("INSERT INTO RETAGUARDA_CONTAS (INDEXFIELD, CARTAO, TITULAR, CPFCNPJ, RESTRICOES, "
                                       "SALDO) VALUES (:I, :C, :T, :D, :R, :S)"));
            q.parametro(QStringLiteral("I"), c.id);
            q.parametro(QStringLiteral("C"), QString::fromLatin1(c.cartao));
            q.parametro(QStringLiteral("T"), QString::fromLatin1(c.titular));
            q.parametro(QStringLiteral("D"), QString::fromLatin1(c.cpf));
            q.parametro(QStringLiteral("R"), QString::fromLatin1(c.restricoes));
            q.parametro(QStringLiteral("S"), Valor::deInteiro(c.saldo));
            if (!q.execute()) return erro_ = q.erro().texto(), false;
        }
        conexao_.transacaoPadrao().confirme();
    }
    return true;
}

int SimuladorRetaguarda::escute(int porta) {
    servidor_ = new QTcpServer(this);
    if (!servidor_->listen(QHostAddress::Any, quint16(porta))) {
        erro_ = servidor_->errorString();
        return 0;
    }
    connect(servidor_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = servidor_->nextPendingConnection()) {
            buffers_.insert(s, {});
            connect(s, &QTcpSocket::readyRead, this, [this, s] { recebaAviso(s); });
            connect(s, &QTcpSocket::disconnected, this, [this, s] {
                buffers_.remove(s);
                s->deleteLater();
            });
        }
    });
    return servidor_->serverPort();
}

void SimuladorRetaguarda::inicie(int intervaloMs) { ciclo_.start(intervaloMs); }

void SimuladorRetaguarda::registre(const QString& linha) const {
    if (diario.isEmpty()) return;
    anexeLinha(diario, relogio().agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss.zzz ")) + linha);
}

SimuladorRetaguarda::Modo SimuladorRetaguarda::modoAtual() const {
    if (!pasta.isEmpty()) {
        const QDir d(pasta);
        if (d.exists(QStringLiteral("SEM_RESPOSTA.ON"))) return Modo::SemResposta;
        if (d.exists(QStringLiteral("RECUSA.ON"))) return Modo::Recusa;
        if (d.exists(QStringLiteral("LIXO.ON"))) return Modo::Lixo;
        if (d.exists(QStringLiteral("ENORME.ON"))) return Modo::Enorme;
    }
    return modo;
}

int SimuladorRetaguarda::atendaPendentes() {
    Transacao t(&conexao_);
    Consulta q(&conexao_, &t);
    // The kinds addressed to the PDV server ("SERVER.") are its to answer, not the back office's.
    q.definaSQL(QStringLiteral("SELECT ID, REQID, REQ, REQFILE FROM COMM WHERE (ATENDIDO IS NULL OR ATENDIDO <= 0) AND "
                               "(REQID IS NULL OR NOT (REQID STARTING WITH 'SERVER.')) ORDER BY ID"));
    if (!q.abra()) {
        registre(QStringLiteral("ERRO leitura: ") + q.erro().texto());
        return 0;
    }
    struct Pedido {
        int64_t id;
        QString tipo, texto;
    };
    QList<Pedido> pedidos;
    for (; !q.eof(); q.proximo()) {
        const int64_t id = q.campo(QStringLiteral("ID")).inteiro64();
        if (ignorados_.contains(id)) continue;
        QString texto = q.campo(QStringLiteral("REQ")).texto();
        // The voucher requests carry their data as the request file.
        if (texto.isEmpty() && !q.campo(QStringLiteral("REQFILE")).nulo())
            texto = Codec::deWin1252(q.campo(QStringLiteral("REQFILE")).bytes()).trimmed();
        pedidos.append({id, q.campo(QStringLiteral("REQID")).texto(), texto});
    }
    q.feche();
    t.confirme();
    int atendidos = 0;
    for (const Pedido& p : pedidos)
        if (atenda(p.id, p.tipo, p.texto)) ++atendidos;
    return atendidos;
}

bool SimuladorRetaguarda::atenda(int64_t id, const QString& tipo, const QString& texto) {
    const Modo m = modoAtual();
    if (m == Modo::SemResposta) {
        ignorados_.insert(id);
        registre(QStringLiteral("REQ %1 %2: sem resposta").arg(id).arg(tipo));
        return false;
    }
    Transacao t(&conexao_);
    t.EsperaBloqueio = true;
    Resposta r;
    if (m == Modo::Recusa) {
        r = {QStringLiteral("N"), textoRet("REQUISIÇÃO RECUSADA PELO SERVIDOR"), {}};
    } else if (m == Modo::Lixo) {
        QByteArray lixo("\x01\x02LIXO SEM FORMATO\r\nCODIGO_TRANSACAO=12X\r\n", 40);
        for (int i = 0; i < 64; ++i) lixo += char((i * 37 + 11) & 0xFF);
        r = {QStringLiteral("S"), QStringLiteral("*OK*"), lixo};
    } else if (m == Modo::Enorme) {
        // The marker may name the size in bytes; past the till's 4 MiB limit otherwise.
        QFile marcador(QDir(pasta).filePath(QStringLiteral("ENORME.ON")));
        qint64 tamanho = 0;
        if (!pasta.isEmpty() && marcador.open(QIODevice::ReadOnly)) tamanho = marcador.readAll().trimmed().toLongLong();
        if (tamanho <= 0) tamanho = 5 * 1024 * 1024;
        r = {QStringLiteral("S"), QStringLiteral("*OK*"), QByteArray(qsizetype(std::min<qint64>(tamanho, 64 << 20)), 'A')};
    } else {
        // A slow back office: the till may give up meanwhile.
        QFile atraso(QDir(pasta).filePath(QStringLiteral("ATRASO.ON")));
        if (!pasta.isEmpty() && atraso.open(QIODevice::ReadOnly)) {
            const int ms = atraso.readAll().trimmed().toInt();
            QThread::msleep(ms > 0 ? ms : 3000);
        }
        // Progress first, as the real server reports it while it works.
        Consulta p(&conexao_);
        p.definaSQL(QStringLiteral("UPDATE COMM SET PROCESSADO_DONE=50, PROCESSO_MENSAGEM=:M WHERE ID=:ID "
                                   "AND (ATENDIDO IS NULL OR ATENDIDO <= 0)"));
        p.parametro(QStringLiteral("M"), textoRet("Processando requisição..."));
        p.parametro(QStringLiteral("ID"), id);
        p.execute();
        conexao_.transacaoPadrao().confirme();
        r = responda(id, tipo, texto, t);
    }
    // A refusal changes none of the books: its answer goes in a transaction of its own.
    if (r.resultado != QLatin1String("S")) t.desfaca();
    Transacao outra(&conexao_);
    Transacao& tr = r.resultado == QLatin1String("S") ? t : outra;
    Consulta q(&conexao_, &tr);
    q.definaSQL(QStringList{QStringLiteral("UPDATE COMM SET RESP=:RESP, RESULTADO=:RESULTADO, RESPFILE=:ARQ,"),
                            QStringLiteral(" PROCESSADO_DONE=100, PROCESSO_MENSAGEM=:M, ATENDIDO=:AGORA"),
                            QStringLiteral(" WHERE ID=:ID AND (ATENDIDO IS NULL OR ATENDIDO <= 0)")});
    q.parametro(QStringLiteral("RESP"), r.resp);
    q.parametro(QStringLiteral("RESULTADO"), r.resultado);
    q.parametro(QStringLiteral("ARQ"), r.arquivo.isEmpty() ? ValorSQL() : ValorSQL(r.arquivo));
    q.parametro(QStringLiteral("M"), QStringLiteral("CONCLUIDO"));
    q.parametro(QStringLiteral("AGORA"), ReturnSegundosAgora());
    q.parametro(QStringLiteral("ID"), id);
    if (!q.execute()) {
        registre(QStringLiteral("ERRO resposta %1: %2").arg(id).arg(q.erro().texto()));
        tr.desfaca();
        return false;
    }
    if (q.linhasAfetadas() == 0) {
        // The till closed the request meanwhile: nothing of it is done.
        tr.desfaca();
        ignorados_.insert(id);
        registre(QStringLiteral("REQ %1 %2: fechada pelo PDV, desfeita").arg(id).arg(tipo));
        return false;
    }
    if (!tr.confirme()) {
        registre(QStringLiteral("ERRO confirmação %1: %2").arg(id).arg(tr.erro().texto()));
        return false;
    }
    registre(QStringLiteral("REQ %1 %2: %3 %4").arg(id).arg(tipo, r.resultado, r.resp.left(40)));
    return true;
}

SimuladorRetaguarda::Resposta SimuladorRetaguarda::responda(int64_t id, const QString& tipo, const QString& texto,
                                                             Transacao& transacao) {
    QStringList f;
    SepareCamposMinimo(FeRet, texto, f, 12);
    const auto recuse = [](const QString& motivo) { return Resposta{QStringLiteral("N"), motivo, {}}; };
    Consulta q(&conexao_, &transacao);
    const auto proximo = [&](const char* tabela, const char* coluna, int64_t inicio) {
        q.definaSQL(QStringLiteral("SELECT MAX(%1) AS M FROM %2").arg(QLatin1String(coluna), QLatin1String(tabela)));
        const int64_t ultimo = q.abra() ? q.campo(QStringLiteral("M")).inteiro64() : 0;
        q.feche();
        return std::max(ultimo + 1, inicio);
    };
    const int32_t hoje = ReturnDiaSerialHoje();
    if (tipo == QLatin1String("PDV-GERECV") || tipo == QLatin1String("PDV-GETINFOCV") || tipo == QLatin1String("PDV-RECEBCV")) {
        // The vouchers' book lives in files beside the marker files (or the database).
        ValesRetaguarda vales(!pasta.isEmpty() ? pasta : QFileInfo(conexao_.BancoDados).absolutePath());
        QStringList linhas;
        if (!vales.atenda(tipo.mid(4), texto, linhas)) return recuse(textoRet("SEM RESPOSTA DO SERVIDOR DE VALES"));
        if (linhas.value(0) != QLatin1String("*OK*")) return recuse(linhas.join(QStringLiteral("\r")));
        return {QStringLiteral("S"), QStringLiteral("*OK*"), linhasRet(linhas)};
    }
    if (tipo.startsWith(QLatin1String("FROTAPDV_"), Qt::CaseInsensitive)) {
        // A fleet refusal is an answer too: its text is the file's first line.
        FrotaRetaguarda frota(caminho(!pasta.isEmpty() ? pasta : QFileInfo(conexao_.BancoDados).absolutePath(), QStringLiteral("FROTA")));
        QStringList linhas;
        if (!frota.atenda(tipo, texto, linhas)) return recuse(textoRet("SEM RESPOSTA DO SERVIDOR DE CONTA CORRENTE"));
        return {QStringLiteral("S"), linhas.value(0), linhasRet(linhas)};
    }
    if (tipo == QLatin1String("PDV-HCHEQUE")) {
        const QString corpo = f.value(5);
        const QString emissor = itemRet(corpo, QStringLiteral("EMISSOR_CPFCNPJ"));
        if (emissor.isEmpty()) return recuse(textoRet("CONSULTA SEM EMISSOR"));
        const int64_t numero = proximo("RETAGUARDA_CONSULTAS", "NUMERO", 1001);
        q.definaSQL(QStringLiteral("INSERT INTO RETAGUARDA_CONSULTAS (NUMERO, CORPO) VALUES (:N, :C)"));
        q.parametro(QStringLiteral("N"), numero);
        q.parametro(QStringLiteral("C"), corpo.left(4000));
        if (!q.execute()) return recuse(textoRet("ERRO AO REGISTRAR A CONSULTA"));
        QStringList l{QStringLiteral("CODIGO_CONSULTA=") + QString::number(numero),
                      QStringLiteral("VALOR_MAXIMO_FOLHA=1500,00"), QStringLiteral("SALDO_COMPRAS=3000,00"),
                      QStringLiteral("MAXIMO_FOLHAS_PENDENTES=5|1"),
                      QStringLiteral("CODIGO_PEMUPDV_ULTIMO_CAIXA_IMPORTADO=0")};
        const QString chave = QStringLiteral("0010001000001234560000");
        l << QStringLiteral("REC=") + registroRet({emissor, chave + "01", "", "", "", "", "", "", "1",
                                            QString::number(hoje - 60), QString::number(hoje - 30),
                                            QString::number(hoje - 30), "250,00", "", "", "1", "1",
                                            "CLIENTE TESTE", "ABC1234", "RUA A, 1", "11999990000"});
        l << QStringLiteral("AREC=") + registroRet({emissor, chave + "02", "", "", "", "", "", "", "1",
                                             QString::number(hoje - 5), QString::number(hoje + 25), "0",
                                             "180,00", "", "", "1", "1", "CLIENTE TESTE", "ABC1234", "RUA A, 1",
                                             "11999990000"});
        l << registroRet({"PAS", "01", "001", "POSTO CENTRAL", QString::number(hoje - 60), "", "", "", "0", "0", "F"});
        if (emissor.endsWith(QLatin1String("00"))) {
            // An issuer with a bounced cheque: refused, a manager may authorise it.
            QStringList dev(30);
            dev[1] = chave + "03";
            dev[3] = QString::number(hoje - 90);
            dev[6] = QString::number(hoje - 80);
            dev[9] = "11";
            dev[17] = "320,00";
            dev[26] = "CLIENTE TESTE";
            l << QStringLiteral("DEV=") + registroRet(dev) << QStringLiteral("RESTRICOES_CODIGOS=CHDV ")
              << QStringLiteral("CFG_GERENTE_PODE_AUTORIZAR_RECEBIMENTO=SIM");
        }
        return {QStringLiteral("S"), QStringLiteral("*OK*"), linhasRet(l)};
    }
    if (tipo == QLatin1String("PDV-RETURN_CONSULTA_CHEQUE")) {
        q.definaSQL(QStringLiteral("SELECT CORPO FROM RETAGUARDA_CONSULTAS WHERE NUMERO=:N"));
        q.parametro(QStringLiteral("N"), f.value(1).toLongLong());
        if (!q.abra() || q.eof()) return recuse(textoRet("CONSULTA NÃO ENCONTRADA"));
        const QString corpo = q.campo(QStringLiteral("CORPO")).texto();
        q.feche();
        QString dados;
        for (const char* chave : {"EMISSOR_CPFCNPJ", "EMISSOR_NOME", "EMISSOR_CODPEMU", "PLACA", "TEL", "ENDERECO",
                                  "CMC7", "BCO", "AG", "CC", "CHQ", "PORTADOR_CODPEMU", "FORMAPG_CODPEMU",
                                  "DATA_DEPOSITO", "CODPEMU_VENDEDOR", "VALOR"}) {
            const QString k = QString::fromLatin1(chave);
            dados += FdRet + k + u'=' + itemRet(corpo, k) + FdRet;
        }
        const QString emissor = itemRet(corpo, QStringLiteral("EMISSOR_CPFCNPJ"));
        return {QStringLiteral("S"), QStringLiteral("*OK*"),
                linhasRet({QStringLiteral("RESTRICOES_CODIGOS=") + (emissor.endsWith(QLatin1String("00")) ? "CHDV " : ""),
                           QStringLiteral("DADOS_CONSULTADOS=") + dados})};
    }
    const auto leiaConta = [&](const QString& filtro, const ValorSQL& valor) {
        q.definaSQL(QStringLiteral("SELECT INDEXFIELD, CARTAO, TITULAR, CPFCNPJ, RESTRICOES, SALDO FROM RETAGUARDA_CONTAS "
                                   "WHERE ") + filtro + QStringLiteral("=:V"));
        q.parametro(QStringLiteral("V"), valor);
        return q.abra() && !q.eof();
    };
    if (tipo == QLatin1String("PDV-DEPSAQ_CONSULTA_CARTAO")) {
        if (!leiaConta(QStringLiteral("CARTAO"), f.value(2).trimmed())) return recuse(textoRet("CARTÃO NÃO ENCONTRADO"));
        const QStringList l{QStringLiteral("DEPSAQ.SALDO_FINANCEIRO=") + ValorToTexto(q.campo("SALDO").valor()),
                            QStringLiteral("DEPSAQ.SALDO_FIDELIDADE=120"),
                            QStringLiteral("RESTRICOES_CODIGOS=") + q.campo("RESTRICOES").texto(),
                            QStringLiteral("DEPSAQ.TITULAR=") + q.campo("TITULAR").texto(),
                            QStringLiteral("DEPSAQ.CPFCNPJ=") + q.campo("CPFCNPJ").texto(),
                            QStringLiteral("DEPSAQ.EMAIL=cliente@exemplo.com.br"),
                            QStringLiteral("DEPSAQ.TELEFONE=11999990000"), QStringLiteral("DEPSAQ.SENHA=4821"),
                            QStringLiteral("DEPSAQ.VINCULO_TIPO=0"), QStringLiteral("DEPSAQ.VINCULO_CODIGO=0"),
                            QStringLiteral("DEPSAQ.INDEXFIELD=") + q.campo("INDEXFIELD").texto(),
                            QStringLiteral("DEPSAQ.TAXA_DEPOSITO=0,00"), QStringLiteral("DEPSAQ.LIMITE_SAQUE=500,00")};
        q.feche();
        return {QStringLiteral("S"), QStringLiteral("*OK*"), linhasRet(l)};
    }
    const bool saque = tipo == QLatin1String("PDV-DEPSAQ_SAQUE");
    if (saque || tipo == QLatin1String("PDV-DEPSAQ_DEPOSITO")) {
        const int64_t conta = f.value(2).toLongLong();
        if (!leiaConta(QStringLiteral("INDEXFIELD"), conta)) return recuse(textoRet("CONTA NÃO ENCONTRADA"));
        const QString restricoes = q.campo("RESTRICOES").texto(), titular = q.campo("TITULAR").texto();
        Valor saldo = q.campo("SALDO").valor();
        q.feche();
        if (!restricoes.isEmpty()) return recuse(textoRet("CARTÃO COM RESTRIÇÃO: ") + restricoes);
        bool ok = false;
        const Valor valor = TextoToValor(saque ? f.value(3) : f.value(8), &ok);
        if (!ok || valor <= Valor()) return recuse(textoRet("VALOR INVÁLIDO"));
        if (saque && valor > saldo) return recuse(textoRet("SALDO INSUFICIENTE"));
        saldo = saque ? saldo - valor : saldo + valor;
        const int64_t codigo = proximo("RETAGUARDA_TRANSACOES", "CODIGO", 70001);
        q.definaSQL(QStringLiteral("UPDATE RETAGUARDA_CONTAS SET SALDO=:S WHERE INDEXFIELD=:I"));
        q.parametro(QStringLiteral("S"), saldo);
        q.parametro(QStringLiteral("I"), conta);
        if (!q.execute()) return recuse(textoRet("ERRO AO ATUALIZAR O SALDO"));
        q.definaSQL(QStringLiteral("INSERT INTO RETAGUARDA_TRANSACOES (CODIGO, CONTA, VALOR, COMM_ID) VALUES (:C, :I, :V, :ID)"));
        q.parametro(QStringLiteral("C"), codigo);
        q.parametro(QStringLiteral("I"), conta);
        q.parametro(QStringLiteral("V"), saque ? Valor() - valor : valor);
        q.parametro(QStringLiteral("ID"), id);
        if (!q.execute()) return recuse(textoRet("ERRO AO REGISTRAR A TRANSAÇÃO"));
        return {QStringLiteral("S"), QStringLiteral("*OK*"),
                linhasRet({QStringLiteral("CODIGO_TRANSACAO=") + QString::number(codigo),
                           QStringLiteral("COMP=") + (saque ? textoRet("SAQUE CARTÃO PRÉ-PAGO") : textoRet("DEPÓSITO CARTÃO PRÉ-PAGO")),
                           QStringLiteral("COMP=TITULAR: ") + titular,
                           QStringLiteral("COMP=VALOR: R$ ") + ValorToTexto(valor),
                           QStringLiteral("COMP=SALDO: R$ ") + ValorToTexto(saldo),
                           QStringLiteral("COMP=TRANSACAO: ") + QString::number(codigo)})};
    }
    return recuse(textoRet("REQUISIÇÃO DESCONHECIDA: ") + tipo.left(40));
}

bool SimuladorRetaguarda::LeiaAviso(const QByteArray& quadro, QString& tipo, int64_t& id, QString& motivo) {
    QList<QByteArray> campos;
    qsizetype pos = 0;
    while (campos.size() < 11) {
        if (pos >= quadro.size() || quadro[pos] != char(0xFF)) return motivo = QStringLiteral("campo sem 0xFF"), false;
        const qsizetype fim = quadro.indexOf(char(0xFF), pos + 1);
        if (fim < 0) return motivo = QStringLiteral("quadro incompleto"), false;
        campos << quadro.mid(pos + 1, fim - pos - 1);
        pos = fim + 1;
    }
    if (pos != quadro.size()) return motivo = QStringLiteral("bytes depois do quadro"), false;
    if (campos[0] != "[" || campos[10] != "]" || campos[2] != "PEMUPDV")
        return motivo = QStringLiteral("marcas do quadro ausentes"), false;
    const QByteArray verificado = quadro.left(quadro.size() - campos[9].size() - campos[10].size() - 4);
    if (ReturnCodigoVerificador(Codec::deWin1252(verificado), 2).toLatin1() != campos[9])
        return motivo = QStringLiteral("verificador não confere"), false;
    const QString dados = Codec::deWin1252(campos[4]);
    tipo = ReturnCampo(0, FeRet, dados);
    bool ok = false;
    id = ReturnCampo(1, FeRet, dados).toLongLong(&ok);
    if (tipo.isEmpty() || !ok || id <= 0) return motivo = QStringLiteral("dados do aviso inválidos"), false;
    return true;
}

void SimuladorRetaguarda::recebaAviso(QTcpSocket* s) {
    QByteArray& b = buffers_[s];
    b += s->readAll();
    // A frame ends with 0xFF ']' 0xFF; what comes before its start is noise.
    for (;;) {
        const qsizetype fim = b.indexOf(QByteArray("\xFF]\xFF", 3));
        if (fim < 0) break;
        const QByteArray quadro = b.left(fim + 3);
        b.remove(0, fim + 3);
        const qsizetype inicio = quadro.lastIndexOf(QByteArray("\xFF[\xFF", 3));
        QString tipo, motivo;
        int64_t id = 0;
        if (inicio < 0 || !LeiaAviso(quadro.mid(inicio), tipo, id, motivo)) {
            registre(QStringLiteral("AVISO DESCARTADO: ") + (inicio < 0 ? QStringLiteral("sem início") : motivo));
            continue;
        }
        registre(QStringLiteral("AVISO %1 %2").arg(tipo).arg(id));
        atendaPendentes();
    }
    if (b.size() > LimiteAviso) {
        registre(QStringLiteral("AVISO DESCARTADO: quadro longo demais, conexão encerrada"));
        b.clear();
        s->abort();
    }
}
