#include "pisos_bench.h"

#include "data/bd.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/schema/bdversion.h"
#include "data/schema/executor_esquema.h"
#include "data/transacao.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

struct PisoFirebird::Dados {
    Conexao conexao;
    Transacao transacao{&conexao};
    Consulta insercao{&conexao, &transacao};
    int proximo = 1;
    bool pronto = false;
};

PisoFirebird::PisoFirebird(const QString& pasta) : d_(std::make_unique<Dados>()) {
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("PISO.FDB"));
    QFile::remove(arquivo);
    d_->conexao.BancoDados = arquivo;
    if (!d_->conexao.crieBanco()) return;
    {
        Transacao t(&d_->conexao);
        Consulta q(&d_->conexao, &t);
        q.definaSQL(
            "CREATE TABLE PISO (INDEXFIELD INTEGER NOT NULL PRIMARY KEY, IDCOPIA INTEGER, CANCELADO SMALLINT, "
            "SYNC INTEGER, DATA INTEGER, HORA INTEGER, COD_CAIXA INTEGER, NUMERO_COO INTEGER, NUMERO_CCF INTEGER, "
            "NUMERO_GNF INTEGER, GT_INICIAL NUMERIC(18,4), GT_FINAL NUMERIC(18,4), DATA_MOVIMENTO INTEGER, "
            "NUMERO_REDUCAO INTEGER, NUMERO_SERIE_ECF VARCHAR(20), CLIENTE_NOME VARCHAR(50), CLIENTE_COD INTEGER, "
            "CPFCNPJ VARCHAR(20), PLACA VARCHAR(8), ODOMETRO INTEGER, VENDEDOR_COD INTEGER, "
            "DESCACRES NUMERIC(18,4), TOTAL NUMERIC(18,4), DADOS_ADICIONAIS VARCHAR(200), CHECKSUM INTEGER)");
        if (!q.execute() || !t.confirme()) return;
    }
    d_->insercao.definaSQL(QStringLiteral(
        "INSERT INTO PISO (INDEXFIELD, IDCOPIA, CANCELADO, SYNC, DATA, HORA, COD_CAIXA, NUMERO_COO, NUMERO_CCF, "
        "NUMERO_GNF, GT_INICIAL, GT_FINAL, DATA_MOVIMENTO, NUMERO_REDUCAO, NUMERO_SERIE_ECF, CLIENTE_NOME, "
        "CLIENTE_COD, CPFCNPJ, PLACA, ODOMETRO, VENDEDOR_COD, DESCACRES, TOTAL, DADOS_ADICIONAIS, CHECKSUM) VALUES "
        "(:INDEXFIELD, 3, 0, 0, 753780, 630, 12, :COO, :COO, 0, :GT, :GT, 753780, 321, 'BE091010100011223344', "
        ":NOME, 77, '12345678000195', 'ABC1D23', 154300, 5, -1.5, :TOTAL, 'Pedido 4411', 987654321)"));
    d_->pronto = true;
}

PisoFirebird::~PisoFirebird() = default;

bool PisoFirebird::pronto() const { return d_->pronto; }

double PisoFirebird::linhasComCommit(int n) {
    QElapsedTimer t;
    t.start();
    d_->transacao.inicie();
    bool ok = true;
    for (int i = 0; i < n; ++i) {
        const int chave = d_->proximo++;
        d_->insercao.parametro(QStringLiteral("INDEXFIELD"), chave);
        d_->insercao.parametro(QStringLiteral("COO"), 100000 + chave);
        d_->insercao.parametro(QStringLiteral("GT"), Valor::deBruto(123456789012 + chave));
        d_->insercao.parametro(QStringLiteral("NOME"), QStringLiteral("TRANSPORTADORA SÃO JOÃO LTDA"));
        d_->insercao.parametro(QStringLiteral("TOTAL"), Valor::deBruto(2503700));
        ok = d_->insercao.execute() && ok;
    }
    ok = d_->transacao.confirme() && ok;
    const double ms = double(t.nsecsElapsed()) / 1e6;
    return ok ? ms : -1;
}

struct PisoCupomFirebird::Dados {
    Conexao conexao;
    Transacao transacao{&conexao};
    Consulta cabecalho{&conexao, &transacao};
    Consulta item{&conexao, &transacao};
    Consulta pagamento{&conexao, &transacao};
    Consulta geradores{&conexao, &transacao};
    Consulta lancamento{&conexao, &transacao};
    Consulta apagaItens{&conexao, &transacao}, apagaPagamentos{&conexao, &transacao}, apagaCabecalho{&conexao, &transacao};
    int proximo = 1;
    bool pronto = false;
    bool linhas(int chave, int itens, int pagamentos);
};

namespace {

// Every column of the table in the insert: the keys (and the document number, indexed as the
// till's rows have it) bound, the others given a value of their type.
QString insercaoCompleta(const DefTabela& def, const QString& chave, const QString& sequencia) {
    QStringList colunas, valores;
    for (const Coluna& c : def.colunas) {
        colunas << c.nome;
        const QString tipo = c.tipo.toUpper();
        if (c.nome == chave || c.nome == QLatin1String("NUMERO_COO") || c.nome == QLatin1String("NUMERO_CCF"))
            valores << QStringLiteral(":K");
        else if (c.nome == sequencia)
            valores << QStringLiteral(":N");
        else if (tipo.startsWith(QLatin1String("CHAR")))
            valores << QStringLiteral("'F'");
        else if (tipo.startsWith(QLatin1String("VARCHAR"))) {
            const int tamanho = tipo.mid(8).chopped(1).toInt();
            valores << QLatin1Char('\'') + QStringLiteral("BE0910101000112233445566").left(std::min(tamanho, 20)) +
                           QLatin1Char('\'');
        } else
            valores << QStringLiteral("7");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(def.nome, colunas.join(','), valores.join(','));
}

}  // namespace

PisoCupomFirebird::PisoCupomFirebird(const QString& pasta, const QString& nome) : d_(std::make_unique<Dados>()) {
    const QString arquivo = QDir(pasta).filePath(nome);
    QFile::remove(arquivo);
    d_->conexao.BancoDados = arquivo;
    if (!d_->conexao.crieBanco()) return;
    // The server database's steps that make the coupon tables, run here.
    const DefTabela *cabecalho = nullptr, *itens = nullptr, *pagamentos = nullptr, *lancamentos = nullptr;
    {
        Transacao t(&d_->conexao);
        Consulta q(&d_->conexao, &t);
        ExecutorEsquema executor(BD(), q, t);
        for (const Passo& p : TBDVersion::Passos()) {
            if (p.banco != BancoEsquema::Servidor) continue;
            bool cupom = false;
            for (const ItemPasso& i : p.itens) {
                if (!i.tabela || !i.tabela->def) continue;
                const QString& nome = i.tabela->def->nome;
                if (nome.startsWith(QLatin1String("CUPOM_")) || nome == QLatin1String("CAIXAS_LANCAMENTOS")) cupom = true;
                if (nome == QLatin1String("CAIXAS_LANCAMENTOS")) lancamentos = i.tabela->def;
                if (nome == QLatin1String("CUPOM_MAIN")) cabecalho = i.tabela->def;
                if (nome == QLatin1String("CUPOM_ITENS")) itens = i.tabela->def;
                if (nome == QLatin1String("CUPOM_PGTO")) pagamentos = i.tabela->def;
            }
            if (cupom && !executor.rodePasso(p)) return;
        }
    }
    if (!cabecalho || !itens || !pagamentos || !lancamentos) return;
    d_->cabecalho.definaSQL(insercaoCompleta(*cabecalho, QStringLiteral("INDEXFIELD"), QString()));
    d_->item.definaSQL(insercaoCompleta(*itens, QStringLiteral("INDEXFIELD_CUPOM_MAIN"), QStringLiteral("NUMERO_ITEM")));
    d_->pagamento.definaSQL(insercaoCompleta(*pagamentos, QStringLiteral("INDEXFIELD_CUPOM_MAIN"), QStringLiteral("SEQ")));
    d_->lancamento.definaSQL(insercaoCompleta(*lancamentos, QStringLiteral("CODIGO_TIPO"), QString()));
    d_->geradores.definaSQL(
        QStringLiteral("SELECT GEN_ID(CUPOM_G1, 1) AS CHAVE, GEN_ID(GEN_SENHA_PAINEL, 1) AS SENHA FROM RDB$DATABASE"));
    d_->apagaItens.definaSQL(QStringLiteral("DELETE FROM CUPOM_ITENS WHERE INDEXFIELD_CUPOM_MAIN = :K"));
    d_->apagaPagamentos.definaSQL(QStringLiteral("DELETE FROM CUPOM_PGTO WHERE INDEXFIELD_CUPOM_MAIN = :K"));
    d_->apagaCabecalho.definaSQL(QStringLiteral("DELETE FROM CUPOM_MAIN WHERE INDEXFIELD = :K"));
    d_->pronto = true;
}

bool PisoCupomFirebird::Dados::linhas(int chave, int itens, int pagamentos) {
    cabecalho.parametro(QStringLiteral("K"), chave);
    bool ok = cabecalho.execute();
    for (int n = 1; ok && n <= itens; ++n) {
        item.parametro(QStringLiteral("K"), chave);
        item.parametro(QStringLiteral("N"), n);
        ok = item.execute();
    }
    for (int n = 1; ok && n <= pagamentos; ++n) {
        pagamento.parametro(QStringLiteral("K"), chave);
        pagamento.parametro(QStringLiteral("N"), n);
        ok = pagamento.execute();
    }
    return ok;
}

PisoCupomFirebird::~PisoCupomFirebird() = default;

bool PisoCupomFirebird::pronto() const { return d_->pronto; }

double PisoCupomFirebird::cupomComCommit(int itens, int pagamentos) {
    QElapsedTimer t;
    t.start();
    const int chave = d_->proximo++;
    bool ok = d_->transacao.inicie();
    ok = ok && d_->linhas(chave, itens, pagamentos);
    ok = ok ? d_->transacao.confirme() : (d_->transacao.desfaca(), false);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    return ok ? ms : -1;
}

double PisoCupomFirebird::itemComCommit(int documento, int numero) {
    QElapsedTimer t;
    t.start();
    d_->item.parametro(QStringLiteral("K"), documento);
    d_->item.parametro(QStringLiteral("N"), numero);
    bool ok = d_->transacao.inicie() && d_->item.execute();
    ok = ok ? d_->transacao.confirme() : (d_->transacao.desfaca(), false);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    return ok ? ms : -1;
}

double PisoCupomFirebird::cupomTomandoAbertoComCommit(int itens, int pagamentos, bool lancamento) {
    // The open document, as the till keeps it under a key of its own below zero.
    constexpr int Aberto = -1;
    bool ok = d_->transacao.inicie() && d_->linhas(Aberto, itens, pagamentos);
    ok = ok ? d_->transacao.confirme() : (d_->transacao.desfaca(), false);
    if (!ok) return -1;
    QElapsedTimer t;
    t.start();
    const int chave = d_->proximo++;
    ok = d_->transacao.inicie() && d_->geradores.abra() && !d_->geradores.eof();
    d_->geradores.feche();
    ok = ok && d_->linhas(chave, itens, pagamentos);
    if (lancamento) {
        d_->lancamento.parametro(QStringLiteral("K"), chave);
        ok = ok && d_->lancamento.execute();
    }
    for (Consulta* apaga : {&d_->apagaItens, &d_->apagaPagamentos, &d_->apagaCabecalho}) {
        apaga->parametro(QStringLiteral("K"), Aberto);
        ok = ok && apaga->execute();
    }
    ok = ok ? d_->transacao.confirme() : (d_->transacao.desfaca(), false);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    return ok ? ms : -1;
}

PisoArquivos::PisoArquivos(const QString& pasta, std::vector<int> tamanhos) : tamanhos_(std::move(tamanhos)) {
    for (size_t i = 0; i < tamanhos_.size(); ++i) {
        const QByteArray nome = QFile::encodeName(QDir(pasta).filePath(QStringLiteral("PISO%1.DAT").arg(i)));
        descritores_.push_back(::open(nome.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    }
}

PisoArquivos::~PisoArquivos() {
    for (int fd : descritores_)
        if (fd >= 0) ::close(fd);
}

double PisoArquivos::acrescenteESincronize() {
    QElapsedTimer t;
    t.start();
    bool ok = true;
    for (size_t i = 0; i < descritores_.size(); ++i) {
        const std::vector<char> registro(size_t(tamanhos_[i]), char(i + 1));
        const off_t fim = ::lseek(descritores_[i], 0, SEEK_END);
        ok = ::pwrite(descritores_[i], registro.data(), registro.size(), fim) == ssize_t(registro.size()) && ok;
    }
    for (int fd : descritores_) ok = ::fdatasync(fd) == 0 && ok;
    const double ms = double(t.nsecsElapsed()) / 1e6;
    return ok ? ms : -1;
}

double PisoArquivos::reescrevaESincronize(int bytes) {
    QElapsedTimer t;
    t.start();
    const std::vector<char> dados(size_t(bytes), 'n');
    const bool ok = !descritores_.empty() && ::pwrite(descritores_[0], dados.data(), dados.size(), 0) == ssize_t(dados.size()) &&
                    ::fdatasync(descritores_[0]) == 0;
    const double ms = double(t.nsecsElapsed()) / 1e6;
    return ok ? ms : -1;
}

double PisoArquivoNovo(const QString& pasta, int bytes, bool sincronizePasta) {
    static int numero = 0;
    QElapsedTimer t;
    t.start();
    const QByteArray nome = QFile::encodeName(QDir(pasta).filePath(QStringLiteral("PISO_NOVO%1.TXT").arg(++numero)));
    const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const std::vector<char> dados(size_t(bytes), 'e');
    bool ok = fd >= 0 && ::write(fd, dados.data(), dados.size()) == ssize_t(dados.size()) && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (ok && sincronizePasta) {
        const int dir = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ok = dir >= 0 && ::fsync(dir) == 0;
        if (dir >= 0) ::close(dir);
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    return ok ? ms : -1;
}

double PercentilMs(std::vector<double> amostras, double p) {
    if (amostras.empty()) return 0;
    std::sort(amostras.begin(), amostras.end());
    return amostras[size_t(p * double(amostras.size() - 1))];
}

void RelateRazao(benchmark::State& state, double valor, double piso, const std::string& unidade) {
    state.counters["valor_" + unidade] = valor;
    state.counters["piso_" + unidade] = piso;
    state.counters["razao"] = piso > 0 ? valor / piso : 0;
}
