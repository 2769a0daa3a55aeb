#include "food/paginas_touch.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/valores.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/regs_flags.h"
#include "data/transacao.h"

#include <QDir>

namespace {

const QChar Sep(0xFE);

struct CorNomeada {
    const char* nome;
    uint32_t bgr;
};
// The platform's standard colours the buttons may take, then the four the editor leaves out.
constexpr CorNomeada CoresNomeadas[] = {
    {"clBlack", 0x000000}, {"clMaroon", 0x000080}, {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000},  {"clPurple", 0x800080}, {"clTeal", 0x808000},  {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF},   {"clBlue", 0xFF0000},  {"clFuchsia", 0xFF00FF},
    {"clLime", 0x00FF00},  {"clYellow", 0x00FFFF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF},
};
constexpr int CoresOferecidas = 12;

QColor corBgr(uint32_t bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

BotaoTouch botaoDaLinha(const Consulta& q) {
    BotaoTouch b;
    b.X = q.campo(QStringLiteral("X")).inteiro();
    b.Y = q.campo(QStringLiteral("Y")).inteiro();
    b.Tipo = q.campo(QStringLiteral("TIPO")).inteiro();
    b.Funcao = q.campo(QStringLiteral("FUNCAO")).texto();
    b.Quantidade = q.campo(QStringLiteral("QUANTIDADE")).valor();
    b.Cor = q.campo(QStringLiteral("COR")).texto();
    b.Descricao = q.campo(QStringLiteral("DESCRICAO")).texto();
    return b;
}

QList<BotaoTouch> leiaBotoes(const QString& pagina, const QString& dono) {
    QList<BotaoTouch> botoes;
    if (pagina.trimmed().isEmpty()) return botoes;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringList{QStringLiteral("select * "), QStringLiteral("from FOOD_SKIN"),
                             QStringLiteral("where PDV_NAME = :PDV_NAME"), QStringLiteral("  and PAGINA = :PAGINA")});
    q->parametro(QStringLiteral("PDV_NAME"), dono);
    q->parametro(QStringLiteral("PAGINA"), pagina);
    if (!BD().FB_OpenQuery(*q)) return botoes;
    for (; !q->eof(); q->proximo()) botoes << botaoDaLinha(*q);
    q->feche();
    return botoes;
}

bool execute(const QStringList& sql, const std::function<void(Consulta&)>& parametros) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(sql);
    parametros(*q);
    return BD().FB_EXECSQLPROTECTED_Query(*q, *t);
}

}  // namespace

QString RegistroCelulaTouch(const BotaoTouch& b) {
    const QStringList campos{QString::number(b.Y), QString::number(b.X), QString::number(b.Tipo), b.Funcao,
                             ValorToTexto3Dec(b.Quantidade), b.Cor, b.Descricao};
    QString r;
    for (const QString& c : campos) r += Sep + c + Sep;
    return r;
}

bool LeiaRegistroCelulaTouch(const QString& registro, BotaoTouch& b) {
    if (!registro.startsWith(Sep) || !registro.endsWith(Sep) || registro.size() < 2) return false;
    const QStringList campos = registro.mid(1, registro.size() - 2).split(QString(Sep) + Sep);
    if (campos.size() != 7) return false;
    for (const QString& c : campos)
        if (c.contains(Sep)) return false;
    BotaoTouch l;
    l.Y = TextoToInteiro(campos[0]);
    l.X = TextoToInteiro(campos[1]);
    l.Tipo = TextoToInteiro(campos[2]);
    l.Funcao = campos[3];
    l.Quantidade = TextoToValor(campos[4]);
    l.Cor = campos[5];
    l.Descricao = campos[6];
    b = l;
    return true;
}

QColor CorBotaoTouch(const QString& texto) {
    const QString t = texto.trimmed();
    for (const CorNomeada& c : CoresNomeadas)
        if (t.compare(QLatin1String(c.nome), Qt::CaseInsensitive) == 0) return corBgr(c.bgr);
    bool ok = false;
    uint32_t bgr = 0;
    if (t.startsWith(u'$')) bgr = t.mid(1).toUInt(&ok, 16);
    else bgr = uint32_t(t.toLongLong(&ok));
    // Unknown texts take the grid's own colour.
    return ok ? corBgr(bgr & 0xFFFFFF) : corBgr(5517312);
}

QString TextoCorBotaoTouch(const QColor& cor) {
    const uint32_t bgr = uint32_t(cor.red()) | (uint32_t(cor.green()) << 8) | (uint32_t(cor.blue()) << 16);
    for (const CorNomeada& c : CoresNomeadas)
        if (c.bgr == bgr) return QLatin1String(c.nome);
    return QStringLiteral("$%1").arg(bgr, 8, 16, QLatin1Char('0')).toUpper();
}

QStringList CoresBotaoTouch() {
    QStringList l;
    for (int i = 0; i < CoresOferecidas; ++i) l << QLatin1String(CoresNomeadas[i].nome);
    return l;
}

QString DonoLayoutTouch() {
    // Per-terminal layouts only when the option says 0; the shared one otherwise, its default.
    for (const QString& l : opcoesPreVenda().Linhas)
        if (l.startsWith(QLatin1String("FOOD.ATALHO_MODULO_COMANDA="))) {
            bool ok = false;
            const int v = l.mid(27).trimmed().toInt(&ok);
            return ok && v == 0 ? frmMain().NomeMaquina : QString();
        }
    return {};
}

namespace PaginasTouch {

QList<BotaoTouch> BotoesPagina(const QString& pagina) {
    frmMain().ProcessandoAbrir(QStringLiteral("Sincronização FOOD, aguarde..."));
    MigreLayoutsTouchIni();
    frmMain().ProcessandoFechar();
    return leiaBotoes(pagina, DonoLayoutTouch());
}

bool SalveBotao(const QString& pagina, const QString& registro) {
    frmMain().ProcessandoAbrir(QStringLiteral("Salvando definições, aguarde..."));
    const struct Fecha {
        ~Fecha() { frmMain().ProcessandoFechar(); }
    } fecha;
    const QString p = pagina.trimmed();
    BotaoTouch b;
    if (p.isEmpty() || !LeiaRegistroCelulaTouch(registro, b)) return true;
    const QString dono = DonoLayoutTouch();
    // The cell's old button and the new one in one transaction: a refused insert keeps the old.
    // Whatever the old one's type, the cell holds one button: a type changed in the editor must
    // not leave the old button beside the new one.
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringList{QStringLiteral("Delete from FOOD_SKIN"), QStringLiteral("where PDV_NAME = :PDV_NAME"),
                             QStringLiteral("  and PAGINA = :PAGINA"), QStringLiteral("  and X = :X"),
                             QStringLiteral("  and Y = :Y")});
    q->parametro(QStringLiteral("PDV_NAME"), dono);
    q->parametro(QStringLiteral("PAGINA"), p);
    q->parametro(QStringLiteral("X"), b.X);
    q->parametro(QStringLiteral("Y"), b.Y);
    if (!BD().FB_StartTransaction(*t) || !q->execute()) {
        BD().FB_RollbackSilencioso(*t);
        return false;
    }
    q->definaSQL(QStringList{
        QStringLiteral("insert into FOOD_SKIN (PDV_NAME, PAGINA, DESCRICAO, X, Y, TIPO, FUNCAO, QUANTIDADE, COR)"),
        QStringLiteral("values (:PDV_NAME, :PAGINA, :DESCRICAO, :X, :Y, :TIPO, :FUNCAO, :QUANTIDADE, :COR)")});
    q->parametro(QStringLiteral("PDV_NAME"), dono);
    q->parametro(QStringLiteral("PAGINA"), p);
    q->parametro(QStringLiteral("DESCRICAO"), b.Descricao);
    q->parametro(QStringLiteral("X"), b.X);
    q->parametro(QStringLiteral("Y"), b.Y);
    q->parametro(QStringLiteral("TIPO"), b.Tipo);
    q->parametro(QStringLiteral("FUNCAO"), b.Funcao);
    q->parametro(QStringLiteral("QUANTIDADE"), TextoToValor(ValorToTexto3Dec(b.Quantidade)));
    q->parametro(QStringLiteral("COR"), b.Cor);
    // Committed with the delete, or both undone with the engine's message.
    return BD().FB_EXECSQLPROTECTED_Query(*q, *t);
}

bool ExcluaBotao(const QString& pagina, int32_t x, int32_t y) {
    // Only this terminal's layout: another terminal's buttons at the same place stay.
    return execute({QStringLiteral("delete"), QStringLiteral("from FOOD_SKIN"), QStringLiteral("where PDV_NAME = :PDV_NAME"),
                    QStringLiteral("  and PAGINA = :PAGINA"), QStringLiteral("  and X = :X"), QStringLiteral("  and Y = :Y")},
                   [&](Consulta& q) {
                       q.parametro(QStringLiteral("PDV_NAME"), DonoLayoutTouch());
                       q.parametro(QStringLiteral("PAGINA"), pagina.trimmed());
                       q.parametro(QStringLiteral("X"), x);
                       q.parametro(QStringLiteral("Y"), y);
                   });
}

bool ExcluaPagina(const QString& pagina) {
    return execute({QStringLiteral("delete"), QStringLiteral("from FOOD_SKIN"), QStringLiteral("where PDV_NAME = :PDV_NAME"),
                    QStringLiteral("  and PAGINA = :PAGINA")},
                   [&](Consulta& q) {
                       q.parametro(QStringLiteral("PDV_NAME"), DonoLayoutTouch());
                       q.parametro(QStringLiteral("PAGINA"), pagina.trimmed());
                   });
}

void ListeBotoesPagina(const QString& pagina, const QString& dono, QStringList& lista) {
    lista.clear();
    for (const BotaoTouch& b : leiaBotoes(pagina, dono)) lista << RegistroCelulaTouch(b);
}

int32_t ConteBotoesPorDescricao(const QString& texto) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    // A plain prefix: the "_" of the copies' texts is no wildcard here.
    q->definaSQL(QStringList{QStringLiteral("select count(*) QTD"), QStringLiteral("from FOOD_SKIN"),
                             QStringLiteral("where DESCRICAO starting with :DESCRICAO")});
    q->parametro(QStringLiteral("DESCRICAO"), texto);
    if (!BD().FB_OpenQuery(*q) || q->eof()) return 0;
    const int32_t n = q->campo(QStringLiteral("QTD")).inteiro();
    q->feche();
    return n;
}

QStringList ListePaginas(const QString& paginaAtual) {
    QStringList paginas;
    const QString atual = paginaAtual.trimmed();
    if (atual.isEmpty()) return paginas;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringList{QStringLiteral("select distinct(FUNCAO) as PAGINA"), QStringLiteral("from FOOD_SKIN"),
                             QStringLiteral("where TIPO = 3"), QStringLiteral("  and PDV_NAME = :PDV_NAME")});
    q->parametro(QStringLiteral("PDV_NAME"), DonoLayoutTouch());
    if (!BD().FB_OpenQuery(*q)) return paginas;
    for (; !q->eof(); q->proximo()) {
        const QString p = q->campo(QStringLiteral("PAGINA")).texto().trimmed();
        if (!p.isEmpty() && p != atual && !paginas.contains(p)) paginas << p;
    }
    q->feche();
    return paginas;
}

bool MigreLayoutsTouchIni() {
    QString feito;
    REGS_LerValor(QStringLiteral("MIGRACAO_FOODSKIN"), QStringLiteral("DATA"), {}, feito);
    if (!feito.isEmpty()) return true;
    const QDir pasta(encontreArquivo(frmMain().PastaDados, QStringLiteral("LAYER")));
    const QStringList arquivos = pasta.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // The table is emptied only for files to move: a mark that could not be written must not
    // cost the buttons made since at every later load.
    if (!arquivos.isEmpty() && !execute({QStringLiteral("delete from FOOD_SKIN ")}, [](Consulta&) {})) return false;
    const QString dono = DonoLayoutTouch();
    int feitos = 0;
    for (const QString& nome : arquivos) {
        const QString pagina = nome.left(nome.toLower().lastIndexOf(QLatin1String(".ini")));
        QStringList linhas;
        CarregueArquivoTexto(pasta.filePath(nome), linhas);
        QString secao;
        // Each button its own statement with bound values, in one transaction per file.
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        bool ok = BD().FB_StartTransaction(*t);
        for (const QString& linha : linhas) {
            const QString l = linha.trimmed();
            if (l.startsWith(u'[') && l.contains(u']')) {
                secao = l.mid(1, l.indexOf(u']') - 1);
                continue;
            }
            if (!ok || !l.toUpper().startsWith(QLatin1String("DEFINICOES="))) continue;
            BotaoTouch b;
            if (!LeiaRegistroCelulaTouch(l.mid(11), b)) continue;
            const QStringList xy = secao.split(u',');
            b.X = TextoToInteiro(xy.value(0).trimmed());
            b.Y = TextoToInteiro(xy.value(1).trimmed());
            q->definaSQL(QStringList{
                QStringLiteral("update or insert into FOOD_SKIN (PDV_NAME, PAGINA, DESCRICAO, X, Y, TIPO, FUNCAO, QUANTIDADE, COR)"),
                QStringLiteral("values (:PDV_NAME, :PAGINA, :DESCRICAO, :X, :Y, :TIPO, :FUNCAO, :QUANTIDADE, :COR)"),
                QStringLiteral("matching (PDV_NAME, PAGINA, DESCRICAO, TIPO)")});
            q->parametro(QStringLiteral("PDV_NAME"), dono);
            q->parametro(QStringLiteral("PAGINA"), pagina);
            q->parametro(QStringLiteral("DESCRICAO"), b.Descricao);
            q->parametro(QStringLiteral("X"), b.X);
            q->parametro(QStringLiteral("Y"), b.Y);
            q->parametro(QStringLiteral("TIPO"), b.Tipo);
            q->parametro(QStringLiteral("FUNCAO"), b.Funcao);
            q->parametro(QStringLiteral("QUANTIDADE"), b.Quantidade);
            q->parametro(QStringLiteral("COR"), b.Cor);
            q->feche();
            ok = q->execute();
        }
        if (!ok || !BD().FB_COMMIT(*t)) {
            BD().FB_RollbackSilencioso(*t);
            frmMain().SystemLog("Migração do layout touch " + nome + " não gravada");
            return false;
        }
        frmMain().ProcessandoProgresso(++feitos * 100 / int(arquivos.size()));
    }
    return REGS_GravarValor(QStringLiteral("MIGRACAO_FOODSKIN"), QStringLiteral("DATA"), {}, ReturnDataAtual());
}

}  // namespace PaginasTouch
