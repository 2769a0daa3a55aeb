#include "partners/exports/exportacao_terceiros.h"

#include "cash/movimentos/sangrias.h"
#include "cash/turnos.h"
#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/estado_cupom.h"
#include "partners/cartaoproprio/cartao_proprio.h"
#include "data/bd.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "partners/exports/linhas_terceiros.h"
#include "registry/clientes/clientes.h"
#include "registry/employees/funcionarios.h"
#include "registry/formas/formas_pagamento.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace terceiros;
using Exportacao = TfrmExportacaoDeDadosSistemaTerceiro;

namespace {

const char* const ArquivoConfiguracao = "INTEGRACAO_TERCEIROS.INI";

bool exporta() {
    const Exportacao::Configuracao& c = Exportacao::configuracao();
    return c.IntegracaoTerceirosAtiva && c.TipoIntegracaoTerceiros == 1;
}

void registre(const QString& texto) { frmMain().SystemLog(QStringLiteral("(ExportacaoTerceiros) ") + texto); }

// A coupon's rows are read in the connection's reading transaction: they were committed before
// the file is made, and a read starts no transaction of its own (each start a page write).
ConsultaPtr leituraServidor() {
    Conexao& conexao = BD().IB_ConnectionSERVER;
    return std::make_unique<Consulta>(&conexao, &conexao.transacaoLeitura());
}

struct Vendedor {
    int32_t codigo = 0;
    QString nome;
    bool achado = false;
};

Vendedor vendedorPorIndice(int32_t indice) {
    Vendedor v;
    RegFuncionario f;
    if (indice > 0 && ReturnFuncionario_ByIndex(f, indice)) {
        v.codigo = f.leia<"CODIGO">();
        v.nome = f.leia<"NOME">().trimmed();
        v.achado = true;
    }
    return v;
}

struct CabecalhoCupom {
    int32_t chave = 0, terminal = 0, vendedor = 0, cliente = 0, dia = 0, minutos = 0;
    int64_t coo = 0;
    bool cancelado = false;
    Valor total;
    QString cpfcnpj;
};

// 1 read, 0 not exactly one row, -1 no connection or the query failed.
int leiaCabecalho(int32_t chave, CabecalhoCupom& c) {
    if (!BD().FB_ConexaoSERVERAtiva(true)) return -1;
    const ConsultaPtr q = leituraServidor();
    q->definaSQL(QStringLiteral("SELECT INDEXFIELD, IDCOPIA, CANCELADO, DATA, HORA, NUMERO_COO, VENDEDOR_COD, CLIENTE_COD, "
                                "CPFCNPJ, TOTAL FROM CUPOM_MAIN WHERE INDEXFIELD = :K"));
    q->parametro("K", chave);
    if (!BD().FB_OpenQuery(*q)) return -1;
    if (q->eof()) return 0;
    c.chave = q->campo("INDEXFIELD").inteiro();
    c.terminal = q->campo("IDCOPIA").inteiro();
    c.cancelado = q->campo("CANCELADO").texto().startsWith(u'T', Qt::CaseInsensitive);
    c.dia = q->campo("DATA").inteiro();
    c.minutos = q->campo("HORA").inteiro();
    c.coo = q->campo("NUMERO_COO").inteiro64();
    c.vendedor = q->campo("VENDEDOR_COD").inteiro();
    c.cliente = q->campo("CLIENTE_COD").inteiro();
    c.cpfcnpj = q->campo("CPFCNPJ").texto();
    c.total = q->campo("TOTAL").valor();
    q->proximo();
    return q->eof() ? 1 : 0;
}

bool leiaItens(int32_t chave, bool cupomCancelado, QList<ItemTerceiros>& itens) {
    const ConsultaPtr q = leituraServidor();
    q->definaSQL(QStringLiteral("SELECT CANCELADO, PRODUTO_CODBARRAS, PRODUTO_DESC, ALIQUOTA_ICMS, ICMSST, ISENTO, QUANTIDADE, "
                                "DESCACRES_ITEM, TOTAL FROM CUPOM_ITENS WHERE INDEXFIELD_CUPOM_MAIN = :K "
                                "ORDER BY NUMERO_ITEM ASC"));
    q->parametro("K", chave);
    if (!BD().FB_OpenQuery(*q)) return false;
    for (; !q->eof(); q->proximo()) {
        ItemTerceiros i;
        i.cancelado = cupomCancelado || q->campo("CANCELADO").texto().startsWith(u'T', Qt::CaseInsensitive);
        i.codigoBarras = q->campo("PRODUTO_CODBARRAS").valor();
        i.descricao = q->campo("PRODUTO_DESC").texto();
        i.aliquota = q->campo("ALIQUOTA_ICMS").valor();
        i.icmsST = q->campo("ICMSST").texto() == u"T";
        i.isento = q->campo("ISENTO").texto() == u"T";
        i.quantidade = q->campo("QUANTIDADE").valor();
        i.descontoAcrescimo = q->campo("DESCACRES_ITEM").valor();
        i.total = q->campo("TOTAL").valor();
        itens << i;
    }
    return true;
}

// Adds the line, or notes why a document gives no file.
bool acrescente(QStringList& linhas, const QString& linha, const QString& motivo, const QString& documento) {
    if (linha.size() == LarguraLinha) {
        linhas << linha;
        return true;
    }
    registre(QStringLiteral("arquivo de ") + documento + QStringLiteral(" não gerado: ") + motivo);
    return false;
}

bool linhasCancelamento(const CabecalhoCupom& c, const Cabeca& cabeca, int64_t cancelamento, bool comItensNormais,
                        const QList<ItemTerceiros>& itens, QStringList& linhas) {
    const QString doc = QStringLiteral("cupom ") + QString::number(c.coo);
    for (const ItemTerceiros& i : itens) {
        QString motivo;
        if (comItensNormais && !acrescente(linhas, LinhaItem(cabeca, i, false, &motivo), motivo, doc)) return false;
        if ((!comItensNormais || i.cancelado) && !acrescente(linhas, LinhaItem(cabeca, i, true, &motivo), motivo, doc))
            return false;
    }
    const Vendedor v = vendedorPorIndice(c.vendedor);
    Cabeca rc = cabeca;
    rc.documento = cancelamento;
    linhas << LinhaCancelamento(rc, c.coo, cancelamento, v.codigo, v.achado ? v.nome : QStringLiteral("NAO IDENTIFICADO"));
    return true;
}

// What became of a new file's write.
enum class DesfechoNovo { Gravado, FalhaGravacao, NomeTomado, FalhaPasta };

// The file under its temporary name, synced, linked to its final name only when no file has that
// name, its folder synced after. Nothing here logs or reads the till's state: it may run on a
// thread of its own.
DesfechoNovo graveNovo(const QByteArray& temporario, const QByteArray& final, const QByteArray& conteudo) {
    int fd;
    do fd = ::open(temporario.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return DesfechoNovo::FalhaGravacao;
    bool gravado = true;
    for (qsizetype feito = 0; gravado && feito < conteudo.size();) {
        const ssize_t n = ::write(fd, conteudo.constData() + feito, size_t(conteudo.size() - feito));
        if (n > 0) feito += n;
        else if (n < 0 && errno == EINTR) continue;
        else gravado = false;
    }
    if (gravado) {
        int r;
        do r = ::fsync(fd);
        while (r != 0 && errno == EINTR);
        gravado = r == 0;
    }
    ::close(fd);
    if (!gravado) {
        ::unlink(temporario.constData());
        return DesfechoNovo::FalhaGravacao;
    }
    // A link never replaces a name that exists: two tills (or two runs) cannot write over each other.
    const bool ligado = ::link(temporario.constData(), final.constData()) == 0;
    ::unlink(temporario.constData());
    if (!ligado) return DesfechoNovo::NomeTomado;
    // The new name on the disk too: the closing clears the note that would write the file again.
    return SincronizePastaDoArquivo(QFile::decodeName(final)) ? DesfechoNovo::Gravado : DesfechoNovo::FalhaPasta;
}

// The same bytes already there (a till stopped after writing them, or another till) count as
// written once they and their name are on the disk: the stop may have come before the syncs.
// 1 when they are there and on the disk, 0 when the file holds other bytes, -1 when the syncs failed.
int confiraExistente(const QString& nome, const QString& final, const QByteArray& conteudo) {
    QFile f(final);
    if (!f.open(QIODevice::ReadOnly) || f.readAll() != conteudo) return 0;
    if (::fsync(f.handle()) == 0 && SincronizePastaDoArquivo(final)) return 1;
    registre(QStringLiteral("erro ao sincronizar o arquivo ") + nome + u'.');
    return -1;
}

struct GravacaoEmCurso {
    QString nome, final;
    QByteArray temporario, conteudo;
    DesfechoNovo desfecho = DesfechoNovo::FalhaGravacao;
    std::thread trabalho;
};

// A write's end on the caller's thread: its failure logged, a name another write took looked at.
bool termineNovo(const GravacaoEmCurso& g) {
    switch (g.desfecho) {
    case DesfechoNovo::Gravado: return true;
    case DesfechoNovo::FalhaGravacao:
        registre(QStringLiteral("erro ao gravar o arquivo ") + g.nome + u'.');
        return false;
    case DesfechoNovo::FalhaPasta:
        registre(QStringLiteral("erro ao sincronizar a pasta do arquivo ") + g.nome + u'.');
        return false;
    case DesfechoNovo::NomeTomado: break;
    }
    const int feito = confiraExistente(g.nome, g.final, g.conteudo);
    if (feito == 0)
        registre(QStringLiteral("o arquivo ") + g.nome + QStringLiteral(" não pôde ser gravado na pasta de exportação."));
    return feito == 1;
}

// The writes a closing left running, on this thread.
struct GravacoesAdiadas {
    int niveis = 0;
    std::vector<std::unique_ptr<GravacaoEmCurso>> emCurso;
};
thread_local GravacoesAdiadas t_adiadas;
std::atomic<uint64_t> g_gravacoesAdiante{0};

bool concluaGravacoesAdiadas() {
    bool ok = true;
    for (const auto& g : std::exchange(t_adiadas.emCurso, {})) {
        g->trabalho.join();
        ok = termineNovo(*g) && ok;
    }
    return ok;
}

}  // namespace

Exportacao::Configuracao& Exportacao::configuracao() {
    static Configuracao c;
    return c;
}

bool Exportacao::Ativa() { return exporta(); }

QString Exportacao::PastaExportacaoConfigurada(const QString& valor) {
    QString v = valor.trimmed();
    v.replace(u'\\', u'/');
    // A drive ("C:\INTEGRACAO\") names a folder of the station, as the station's own folder
    // stands for the Windows machine's drive.
    const bool unidade = v.size() >= 2 && v[0].isLetter() && v[1] == u':';
    if (unidade) {
        v = v.mid(2);
        while (v.startsWith(u'/')) v = v.mid(1);
    }
    if (v.isEmpty()) v = QStringLiteral("INTEGRACAO");
    return comBarra(!unidade && QDir::isAbsolutePath(v) ? v : caminho(frmMain().PastaPrograma, v));
}

Exportacao::Configuracao Exportacao::LeiaConfiguracao(const QStringList& linhas) {
    Configuracao c;
    c.PastaExportacaoTerceiros = PastaExportacaoConfigurada({});
    for (const QString& bruta : linhas) {
        const QString l = UpperCaseAcentuado(bruta).trimmed();
        const qsizetype igual = l.indexOf(u'=');
        const QString valor = igual >= 0 ? bruta.trimmed().mid(igual + 1) : QString();
        if (l.startsWith(QLatin1String("TIPO="))) {
            if (TextoToInteiro(valor.trimmed()) == 1) {
                c.IntegracaoTerceirosAtiva = true;
                c.TipoIntegracaoTerceiros = 1;
            }
        } else if (l.startsWith(QLatin1String("UNIDADE_NEGOCIO="))) {
            const int32_t u = TextoToInteiro(valor.trimmed());
            if (u > 0) c.UnidadeNegocio = int16_t(u);
        } else if (l.startsWith(QLatin1String("PASTA_EXPORTACAO="))) {
            c.PastaExportacaoTerceiros = PastaExportacaoConfigurada(valor);
        } else if (l.startsWith(QLatin1String("DESCRICAO_CARTAO_PROPRIO="))) {
            c.DescricaoCartaoProprio = UpperCaseAcentuado(valor).trimmed();
        }
    }
    if (!c.IntegracaoTerceirosAtiva) c.PastaExportacaoTerceiros.clear();
    return c;
}

bool Exportacao::CarregueConfiguracaoIntegracaoTerceiros() {
    configuracao() = Configuracao();
    integracaoCartaoProprio() = IntegracaoCartaoProprio{};
    const QString arquivo = frmMain().PastaDados + QLatin1String(ArquivoConfiguracao);
    if (!QFile::exists(arquivo)) return false;
    QStringList linhas;
    if (!CarregueArquivoTexto(arquivo, linhas)) {
        SystemLogAviso(QStringLiteral("Erro ao ler informações do arquivo de configurações \"") +
                                 QLatin1String(ArquivoConfiguracao) + QStringLiteral("\"!"));
        return false;
    }
    configuracao() = LeiaConfiguracao(linhas);
    integracaoCartaoProprio() = IntegracaoCartaoProprioDe(configuracao());
    if (!exporta()) return false;
    CriePastas(configuracao().PastaExportacaoTerceiros);
    return true;
}

bool Exportacao::CompleteConfiguracaoDemo(const QString& arquivo, const QStringList& novas) {
    QStringList linhas;
    if (QFileInfo::exists(arquivo) && !CarregueArquivoTexto(arquivo, linhas)) return false;
    linhas.removeAll(QString());
    const auto chave = [](const QString& l) { return UpperCaseAcentuado(l.section(u'=', 0, 0)).trimmed(); };
    bool mudou = !QFileInfo::exists(arquivo);
    for (const QString& n : novas) {
        const bool tem = std::any_of(linhas.cbegin(), linhas.cend(), [&](const QString& l) { return chave(l) == chave(n); });
        if (tem) continue;
        linhas << n;
        mudou = true;
    }
    if (!mudou) return true;
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    return SaveFileFromStringList(arquivo, linhas);
}

QString Exportacao::NomeArquivo(int64_t documento, int32_t terminal) {
    return QStringLiteral("LG") + Documento(documento) + u'.' + Inteiro(3, terminal);
}

bool Exportacao::GraveArquivo(const QString& nome, const QStringList& linhas) {
    if (linhas.isEmpty()) return false;
    QByteArray conteudo;
    for (const QString& l : linhas) conteudo += Codec::paraWin1252(l) + "\r\n";
    const QString pasta = QDir::fromNativeSeparators(configuracao().PastaExportacaoTerceiros);
    const QString final = pasta + nome;
    // A write of the same name still on its way is waited for first: the name is then there.
    if (std::any_of(t_adiadas.emCurso.cbegin(), t_adiadas.emCurso.cend(),
                    [&](const std::unique_ptr<GravacaoEmCurso>& g) { return g->final == final; }))
        concluaGravacoesAdiadas();
    if (QFileInfo::exists(final)) {
        const int feito = confiraExistente(nome, final, conteudo);
        if (feito == 0)
            registre(QStringLiteral("o arquivo ") + nome + QStringLiteral(" já existe com outro conteúdo e não foi substituído."));
        return feito == 1;
    }
    auto g = std::make_unique<GravacaoEmCurso>();
    g->nome = nome;
    g->final = final;
    g->temporario = QFile::encodeName(pasta + nome + QStringLiteral(".") + QString::number(::getpid()) + u'~');
    g->conteudo = std::move(conteudo);
    if (t_adiadas.niveis > 0) {
        GravacaoEmCurso* d = g.get();
        try {
            d->trabalho = std::thread([d] {
                d->desfecho = graveNovo(d->temporario, QFile::encodeName(d->final), d->conteudo);
                ++g_gravacoesAdiante;
            });
            t_adiadas.emCurso.push_back(std::move(g));
            return true;
        } catch (const std::system_error&) {
            // No thread to be had: written here.
        }
    }
    g->desfecho = graveNovo(g->temporario, QFile::encodeName(g->final), g->conteudo);
    return termineNovo(*g);
}

Exportacao::GravacaoAdiada::GravacaoAdiada() { ++t_adiadas.niveis; }

Exportacao::GravacaoAdiada::~GravacaoAdiada() {
    conclua();
    --t_adiadas.niveis;
}

bool Exportacao::GravacaoAdiada::conclua() { return concluaGravacoesAdiadas(); }

uint64_t Exportacao::GravacaoAdiada::GravacoesAdiante() { return g_gravacoesAdiante.load(); }

int32_t Exportacao::CodigoCartaoBIN(int64_t bin) {
    if (bin <= 0) return 0;
    QStringList linhas;
    if (!LeiaArquivoExternoRelatando(encontreArquivo(frmMain().PastaShare, QStringLiteral("BINS.CSV")), linhas)) return 0;
    struct Prefixo {
        int64_t prefixo;
        int32_t codigo;
    };
    QList<Prefixo> prefixos;
    for (const QString& l : linhas) {
        const QStringList campos = l.toUpper().split(u';');
        if (campos.size() < 3) continue;
        bool okP = false, okC = false;
        const int64_t p = campos[0].trimmed().toLongLong(&okP);
        const int32_t c = campos[2].trimmed().toInt(&okC);
        if (okP && okC && p > 0 && c > 0) prefixos.append({p, c});
    }
    std::stable_sort(prefixos.begin(), prefixos.end(), [](const Prefixo& a, const Prefixo& b) { return a.prefixo > b.prefixo; });
    const QString digitos = QString::number(bin);
    for (const Prefixo& p : prefixos)
        if (digitos.startsWith(QString::number(p.prefixo))) return p.codigo;
    return 0;
}

namespace {

// A coupon as its rows hold it: read back, or as they were just stored.
struct CupomTerceiros {
    CabecalhoCupom cabecalho;
    QList<ItemTerceiros> itens;
    QList<VendaGravadaSQL::Pagamento> pagamentos;
};

bool leiaCupom(int32_t chave, CupomTerceiros& d) {
    if (leiaCabecalho(chave, d.cabecalho) != 1) return false;
    if (!leiaItens(d.cabecalho.chave, d.cabecalho.cancelado, d.itens)) return false;
    const ConsultaPtr q = leituraServidor();
    q->definaSQL(QStringLiteral("SELECT FORMAPG_COD, DATA_DEPOSITO, VALOR, SITEF_NSU, SITEF_BIN FROM CUPOM_PGTO "
                                "WHERE INDEXFIELD_CUPOM_MAIN = :K ORDER BY SEQ ASC"));
    q->parametro("K", d.cabecalho.chave);
    if (!BD().FB_OpenQuery(*q)) return false;
    for (; !q->eof(); q->proximo())
        d.pagamentos.append({q->campo("FORMAPG_COD").inteiro(), q->campo("DATA_DEPOSITO").inteiro(),
                             q->campo("VALOR").valor(), q->campo("SITEF_NSU").texto(), q->campo("SITEF_BIN").texto()});
    return true;
}

// A value its column keeps with fewer decimals than memory: it would not come back as it is.
bool exato(Valor v, int decimais) {
    int64_t passo = 1;
    for (int i = decimais; i < 4; ++i) passo *= 10;
    return v.bruto() % passo == 0;
}

// The stored values as a read of the rows gives them; false when one would come back otherwise
// (a numeric column's scale, a text's width).
bool comoLido(const VendaGravadaSQL& v, CupomTerceiros& d) {
    const VendaGravadaSQL::Cabecalho& g = v.cabecalho;
    CabecalhoCupom& c = d.cabecalho;
    c.chave = g.chave;
    c.terminal = g.terminal;
    c.cancelado = g.cancelado;
    c.dia = g.dia;
    c.minutos = g.minutos;
    c.coo = g.coo;
    c.vendedor = g.vendedor;
    c.cliente = g.cliente;
    c.cpfcnpj = g.cpfcnpj;
    c.total = g.total;
    if (c.chave <= 0 || !exato(c.total, 2) || c.cpfcnpj.size() > 14) return false;
    QList<VendaGravadaSQL::Item> itens = v.itens;
    std::stable_sort(itens.begin(), itens.end(), [](const auto& a, const auto& b) { return a.numero < b.numero; });
    // Two rows of one number: the read's order between them is the engine's.
    if (std::adjacent_find(itens.begin(), itens.end(), [](const auto& a, const auto& b) { return a.numero == b.numero; }) !=
        itens.end())
        return false;
    for (const VendaGravadaSQL::Item& g : itens) {
        if (!exato(g.aliquota, 2) || !exato(g.quantidade, 3) || !exato(g.descontoAcrescimo, 2) || !exato(g.total, 2) ||
            !exato(g.codigoBarras, 0) || g.descricao.size() > 50)
            return false;
        ItemTerceiros i;
        i.cancelado = c.cancelado || g.cancelado;
        i.codigoBarras = g.codigoBarras;
        i.descricao = g.descricao;
        i.aliquota = g.aliquota;
        i.icmsST = g.icmsST;
        i.isento = g.isento;
        i.quantidade = g.quantidade;
        i.descontoAcrescimo = g.descontoAcrescimo;
        i.total = g.total;
        d.itens << i;
    }
    for (const VendaGravadaSQL::Pagamento& p : v.pagamentos)
        if (!exato(p.valor, 2) || p.nsu.size() > 6 || p.bin.size() > 6) return false;
    d.pagamentos = v.pagamentos;
    return true;
}

bool monteArquivoCupom(const CupomTerceiros& d, QString& nome, QStringList& linhas) {
    linhas.clear();
    const CabecalhoCupom& c = d.cabecalho;
    nome = Exportacao::NomeArquivo(c.coo, c.terminal);
    Valor codigoCliente;
    RegCliente cliente;
    if (c.cliente > 0 && ReturnCliente_ByIndex(cliente, c.cliente)) codigoCliente = cliente.leia<"CODIGO">();
    const Vendedor v = vendedorPorIndice(c.vendedor);
    Cabeca cabeca;
    cabeca.terminal = c.terminal;
    cabeca.documento = c.coo;
    cabeca.vendedor = v.codigo;
    cabeca.data = Data(c.dia);
    cabeca.hora = HoraMinutos(c.minutos);
    if (c.cancelado) return linhasCancelamento(c, cabeca, c.coo, true, d.itens, linhas);
    const QString doc = QStringLiteral("cupom ") + QString::number(c.coo);
    for (const ItemTerceiros& i : d.itens) {
        QString motivo;
        if (!acrescente(linhas, LinhaItem(cabeca, i, false, &motivo), motivo, doc)) return false;
        if (i.cancelado && !acrescente(linhas, LinhaItem(cabeca, i, true, &motivo), motivo, doc)) return false;
    }
    if (linhas.isEmpty()) return false;
    const int32_t dinheiro = ReturnIndexFormaDinheiro();
    const Valor documento = TextoInteiroToValor(ReturnSoDigitos(c.cpfcnpj));
    Valor soma;
    for (const VendaGravadaSQL::Pagamento& g : d.pagamentos) {
        PagamentoTerceiros p;
        RegFormaPagamento forma;
        if (ReturnFormaPagamento_ByIndex(g.forma, forma)) p.codigoForma = forma.leia<"CODIGOID">();
        p.valor = g.valor;
        soma += p.valor;
        if (soma > c.total) {
            p.formaTroco = dinheiro;
            p.troco = soma - c.total;
        }
        p.codigoCliente = codigoCliente;
        p.documentoCliente = documento;
        p.cnpj = ReturnTipoDocumentoInt64(documento) == u"CNPJ";
        bool ok = false;
        const int64_t nsu = g.nsu.trimmed().toLongLong(&ok);
        p.nsu = ok && nsu > 0 ? nsu : 0;
        p.diaDeposito = g.diaDeposito;
        const int64_t bin = g.bin.trimmed().toLongLong(&ok);
        p.codigoCartao = ok && bin > 0 ? Exportacao::CodigoCartaoBIN(bin) : 0;
        p.vendedor = v.codigo;
        QString motivo;
        if (!acrescente(linhas, LinhaPagamento(cabeca, p, &motivo), motivo, doc)) return false;
    }
    return true;
}

}  // namespace

bool Exportacao::MonteArquivoCupom(int32_t chave, QString& nome, QStringList& linhas) {
    linhas.clear();
    CupomTerceiros d;
    return leiaCupom(chave, d) && monteArquivoCupom(d, nome, linhas);
}

bool Exportacao::MonteArquivoCupomGravado(const VendaGravadaSQL& venda, QString& nome, QStringList& linhas) {
    CupomTerceiros d;
    if (!comoLido(venda, d)) return MonteArquivoCupom(venda.cabecalho.chave, nome, linhas);
    return monteArquivoCupom(d, nome, linhas);
}

bool Exportacao::ExporteCupomGravado(const VendaGravadaSQL& venda) {
    if (!exporta()) return true;
    QString nome;
    QStringList linhas;
    if (!MonteArquivoCupomGravado(venda, nome, linhas)) return false;
    return GraveArquivo(nome, linhas);
}

bool Exportacao::ExporteCupom(int32_t chave) {
    if (!exporta()) return true;
    QString nome;
    QStringList linhas;
    if (!MonteArquivoCupom(chave, nome, linhas)) return false;
    return GraveArquivo(nome, linhas);
}

bool Exportacao::ExporteCancelamentoCupom(int32_t chave, int64_t cancelamento) {
    if (!exporta()) return true;
    CabecalhoCupom c;
    if (leiaCabecalho(chave, c) != 1) return true;
    QList<ItemTerceiros> itens;
    if (!leiaItens(c.chave, c.cancelado, itens)) return true;
    Cabeca cabeca;
    cabeca.terminal = c.terminal;
    cabeca.documento = cancelamento;
    cabeca.vendedor = vendedorPorIndice(c.vendedor).codigo;
    cabeca.data = Data(c.dia);
    cabeca.hora = HoraMinutos(c.minutos);
    QStringList linhas;
    if (linhasCancelamento(c, cabeca, cancelamento, false, itens, linhas)) GraveArquivo(NomeArquivo(cancelamento, c.terminal), linhas);
    return true;
}

bool Exportacao::ExporteMovimentoCaixa(int32_t turno) {
    if (!exporta()) return true;
    for (int16_t tipo : {int16_t(0), int16_t(1)}) {
        QList<RegSangria> registros;
        if (!LeiaSangriasTurno(turno, tipo, registros)) return true;
        for (const RegSangria& r : registros) {
            MovimentoTerceiros m;
            m.terminal = r.leia<"NUMERO_PDV">();
            m.coo = r.leia<"NUMERO_COO">();
            m.dia = r.leia<"DATA">();
            m.minutos = r.leia<"HORA">();
            m.sangria = r.leia<"TIPO">() == 0;
            m.valor = r.leia<"VALOR">();
            RegFormaPagamento forma;
            if (ReturnFormaPagamento_ByCodigoPemu(r.leia<"CODPEMU_FORMAPG">(), forma)) m.codigoForma = forma.leia<"CODIGOID">();
            RegFuncionario f;
            if (ReturnFuncionario_ByCodigoPemu(r.leia<"CODPEMU_FUNCIONARIO">(), f)) m.funcionario = f.leia<"CODIGO">();
            QString motivo;
            const QString linha = LinhaMovimento(m, &motivo);
            QStringList linhas;
            if (acrescente(linhas, linha, motivo, QStringLiteral("movimento ") + QString::number(m.coo)))
                GraveArquivo(NomeArquivo(m.coo, m.terminal), linhas);
        }
    }
    return true;
}

bool Exportacao::ExporteFechamentoCaixa(int32_t turno) {
    if (!exporta()) return true;
    if (!BD().FB_ConexaoSERVERAtiva(true)) return true;
    RegCaixaTotal caixa;
    if (!LeiaCaixaTotal(turno, caixa)) return true;
    TotaisTerceiros t;
    for (const bool primeiro : {true, false}) {
        ConsultaPtr q;
        TransacaoPtr tr;
        BD().FB_CriarQueryServer(q, tr);
        q->definaSQL(QStringLiteral("SELECT FIRST 1 NUMERO_COO, GT_INICIAL, GT_FINAL FROM CUPOM_MAIN WHERE COD_CAIXA = :C "
                                    "ORDER BY INDEXFIELD ") +
                     (primeiro ? QStringLiteral("ASC") : QStringLiteral("DESC")));
        q->parametro("C", turno);
        if (!BD().FB_OpenQuery(*q)) return true;
        if (q->eof()) continue;
        if (primeiro) {
            t.gtInicial = q->campo("GT_INICIAL").valor();
            t.cooInicial = q->campo("NUMERO_COO").inteiro64();
        } else {
            t.gtFinal = q->campo("GT_FINAL").valor();
            t.cooFinal = q->campo("NUMERO_COO").inteiro64();
        }
    }
    Cabeca c;
    c.especie = u'O';
    c.terminal = frmMain().NumeroPDV;
    c.documento = t.cooFinal + 1;
    c.data = DataTexto(caixa.leia<"DATA_FECHAMENTO">().trimmed());
    c.hora = HoraTextoCurta(caixa.leia<"HORA_FECHAMENTO">().trimmed());
    QString motivo;
    QStringList linhas;
    if (acrescente(linhas, LinhaTotais(c, t, &motivo), motivo, QStringLiteral("fechamento do caixa ") + QString::number(turno)))
        GraveArquivo(NomeArquivo(c.documento, c.terminal), linhas);
    return true;
}

bool Exportacao::ExporteReducaoZ(const ReducaoZ& z) {
    if (!exporta()) return true;
    Cabeca c;
    c.especie = u'Z';
    c.terminal = z.ecf;
    c.documento = z.cooReducao;
    c.data = Data(z.dia);
    c.hora = HoraSegundos(z.segundos);
    TotaisTerceiros t;
    t.gtInicial = z.gtInicial;
    t.gtFinal = z.gtFinal;
    t.cooInicial = z.cooInicial;
    t.cooFinal = z.cooReducao;
    t.crz = z.crz;
    t.cuponsValidos = z.emitidos - z.cancelados;
    QStringList aliquotas;
    const QString doc = QStringLiteral("redução Z ") + QString::number(z.crz);
    for (const ReducaoZ::Totalizador& tot : z.totalizadores) {
        const QString codigo = tot.codigo.trimmed().toUpper();
        if (codigo == u"CANC") t.cancelamentos = tot.total;
        else if (codigo == u"DESC") t.descontos = tot.total;
        else if (codigo == u"ACRE") t.acrescimos = tot.total;
        else if (!CategoriaTotalizador(codigo).isEmpty()) {
            QString motivo;
            if (!acrescente(aliquotas, LinhaAliquota(c, codigo, tot.total, &motivo), motivo, doc)) return false;
        }
    }
    if (aliquotas.isEmpty()) return false;
    QString motivo;
    QStringList linhas;
    if (!acrescente(linhas, LinhaTotais(c, t, &motivo), motivo, doc)) return false;
    return GraveArquivo(NomeArquivo(z.cooReducao, z.ecf), linhas + aliquotas);
}
