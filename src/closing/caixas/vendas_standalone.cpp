#include "closing/caixas/vendas_standalone.h"

#include "cash/lancamentos.h"
#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "coupon/cupom_registros.h"
#include "coupon/cupom_sql.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "server/links/frmclient_server.h"

#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QStringList>

namespace {

std::function<void(const char*)> g_passoStandAlone;

void passoStandAlone(const char* nome) {
    if (g_passoStandAlone) g_passoStandAlone(nome);
}

const char* const ColunasCupomStandAlone[] = {
    "CLIENT_POST",      "IDCOPIA",          "CANCELADO",        "SYNC",           "DATA",
    "HORA",             "NUMERO_COO",       "NUMERO_CCF",       "NUMERO_GNF",     "GT_INICIAL",
    "GT_FINAL",         "DATA_MOVIMENTO",   "NUMERO_REDUCAO",   "NUMERO_SERIE_ECF", "CLIENTE_NOME",
    "CLIENTE_COD",      "CLIENTE_CODPEMU",  "CPFCNPJ",          "PLACA",          "IE",
    "ODOMETRO",         "VENDEDOR_COD",     "VENDEDOR_CODPEMU", "OPERADOR_CODPEMU", "DESCACRES",
    "TOTAL",            "ASSOCIADO_COD",    "FROTA_COD_TRANSACAO", "DADOS_ADICIONAIS", "NUMERO_SERIED",
    "MOTIVO_NAO_CANC"};
const char* const ColunasItemStandAlone[] = {
    "CANCELADO",      "CANCELADO_ANDAMENTO", "NUMERO_SERIE_ECF", "NUMERO_ITEM",     "VENDEDOR_CODPEMU",
    "TIPOITEM",       "BICO_COD",            "BICO_CODPEMU",     "PRODUTO_COD",     "PRODUTO_CODPEMU",
    "PRODUTO_UNMEDIDA", "PRODUTO_CODBARRAS", "PRODUTO_DESC",     "PRODUTO_FIGURACAO", "ALIQUOTA_ICMS",
    "ICMSST",         "ISENTO",              "NAO_INCIDENCIA",   "PRECO_TABELA",    "PRECO_VENDA",
    "PRECO_CUSTO",    "QUANTIDADE",          "DESCACRES_ITEM",   "TOTAL",           "AUTOMACAO_QDE",
    "AUTOMACAO_HORA", "AUTOMACAO_DATA",      "AUTOMACAO_ENC",    "CHAVE_ABAST",     "INDEXFIELD_PEMUAUT"};
const char* const ColunasPagamentoStandAlone[] = {"SEQ",       "FORMAPG_COD",    "FORMAPG_CODPEMU",   "DATA_DEPOSITO",
                                                  "VALOR",     "DADOS_ADICIONAIS", "SITEF_NSU",       "SITEF_MOD_C100",
                                                  "SITEF_AUTORIZACAO", "SITEF_BIN"};

// What the note keeps: the flush mark, the shift and each local code with its server code.
struct NotaStandAlone {
    int64_t marca = 0;
    int32_t turno = 0;
    QList<QPair<int32_t, int32_t>> codigos;
};

QByteArray textoNotaStandAlone(const NotaStandAlone& n) {
    QString t = QStringLiteral("MARCA=%1\r\nTURNO=%2\r\n").arg(n.marca).arg(n.turno);
    for (const auto& [antigo, novo] : n.codigos) t += QStringLiteral("%1;%2\r\n").arg(antigo).arg(novo);
    return t.toLatin1() + "FIM\r\n";
}

// A note without its last line was not written whole: SubstituaArquivo makes that impossible,
// so one is not ours and is refused.
bool leiaNotaStandAlone(const QString& arquivo, NotaStandAlone& n) {
    QStringList linhas;
    if (LeiaArquivoTexto(arquivo, linhas) != LeituraArquivo::Ok || linhas.size() < 3 ||
        !linhas[0].startsWith(QLatin1String("MARCA=")) || !linhas[1].startsWith(QLatin1String("TURNO=")) ||
        linhas.last().trimmed() != QLatin1String("FIM"))
        return false;
    bool ok1 = false, ok2 = false;
    n.marca = linhas[0].mid(6).trimmed().toLongLong(&ok1);
    n.turno = linhas[1].mid(6).trimmed().toInt(&ok2);
    if (!ok1 || !ok2) return false;
    for (int i = 2; i < linhas.size() - 1; ++i) {
        const QStringList p = linhas[i].trimmed().split(';');
        bool a = false, b = false;
        if (p.size() != 2) return false;
        n.codigos << qMakePair(p[0].toInt(&a), p[1].toInt(&b));
        if (!a || !b) return false;
    }
    return true;
}

QString insercaoStandAlone(const QString& tabela, const QStringList& colunas) {
    QStringList parametros;
    for (const QString& c : colunas) parametros << ':' + c;
    return QStringLiteral("insert into %1 (%2) values (%3)").arg(tabela, colunas.join(", "), parametros.join(", "));
}

// The listed columns the local row has, after the fixed ones.
template <size_t N>
QStringList colunasStandAlone(const Consulta& local, const char* const (&lista)[N], QStringList fixas) {
    for (const char* c : lista)
        if (local.existeCampo(QLatin1String(c))) fixas << QLatin1String(c);
    return fixas;
}

// Copies the local rows of the coupon's items or payments under the new code; false on a failure.
template <size_t N>
bool copieFilhosStandAlone(TBD& bd, Transacao& local, Consulta& servidor, const QString& tabela,
                           const char* const (&lista)[N], int32_t antigo, int32_t novo, bool item,
                           const ServicosVendasStandAlone& s) {
    ConsultaPtr q;
    bd.FB_CriarQueryStandAloneNaTransacao(q, local);
    q->definaSQL(QStringLiteral("select * from %1 where INDEXFIELD_CUPOM_MAIN = :INDEXFIELD_CUPOM_MAIN").arg(tabela));
    q->parametro(QStringLiteral("INDEXFIELD_CUPOM_MAIN"), antigo);
    if (!q->abra()) return false;
    for (; !q->eof(); q->proximo()) {
        QStringList colunas = colunasStandAlone(*q, lista, {QStringLiteral("INDEXFIELD_CUPOM_MAIN")});
        if (item) colunas << QStringLiteral("CHECKSUM");
        servidor.definaSQL(insercaoStandAlone(tabela, colunas));
        servidor.parametro(QStringLiteral("INDEXFIELD_CUPOM_MAIN"), novo);
        for (const char* c : lista)
            if (q->existeCampo(QLatin1String(c))) servidor.parametro(QLatin1String(c), q->campo(QLatin1String(c)).valorSQL());
        if (item) {
            servidor.parametro(QStringLiteral("CHECKSUM"),
                               QString::number(s.CodigoVerificacaoItemCupom ? s.CodigoVerificacaoItemCupom(*q, novo) : 0));
        }
        if (!servidor.execute()) return false;
    }
    return true;
}

// The coupon's sale entry; one cancelled off-line is a cancelled sale of the shift, written as
// such in one write.
bool graveLancamentoStandAlone(const RegCupom& cupom) {
    if (!cupom.leia<"CANCELADO">()) return GraveLancamentoVenda(cupom);
    RegLancamentoCaixa r;
    r.grave<"CODIGO_CAIXA">(cupom.leia<"COD_CAIXA">());
    r.grave<"TIPO">(TipoLancamento::VendaCancelada);
    r.grave<"CODIGO_TIPO">(cupom.leia<"INDEXFIELD">());
    for (int i = 0; i < 4; ++i) r.grave<"FORMAPG">(-1, i);
    r.grave<"FORMAPG">(0, 4);
    return GraveLancamentoCaixa(r) == ResultadoLancamento::Gravado;
}

bool existeNoServidorStandAlone(TBD& bd, int32_t codigo, bool& existe) {
    ConsultaPtr q;
    TransacaoPtr t;
    bd.FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select count(*) as N from CUPOM_MAIN where INDEXFIELD = :K"));
    q->parametro(QStringLiteral("K"), codigo);
    if (!q->abra()) return false;
    existe = q->campo(QStringLiteral("N")).inteiro() > 0;
    return true;
}

// After the server's commit: the local coupons marked, the local shifts closed, each coupon's
// sale entry made once; every step may run again.
bool concluaStandAlone(TBD& bd, const NotaStandAlone& n, const ServicosVendasStandAlone& s) {
    passoStandAlone("local");
    {
        ConsultaPtr q;
        TransacaoPtr t;
        bd.FB_CriarQueryStandAlone(q, t);
        for (const auto& par : n.codigos) {
            q->definaSQL(QStringList{QStringLiteral("update CUPOM_MAIN"), QStringLiteral("set SERVER_FLUSH = :SERVER_FLUSH"),
                                     QStringLiteral("where INDEXFIELD = :INDEXFIELD")});
            q->parametro(QStringLiteral("SERVER_FLUSH"), n.marca);
            q->parametro(QStringLiteral("INDEXFIELD"), par.first);
            if (!q->execute()) {
                t->desfaca();
                return false;
            }
        }
        const QTime agora = relogio().agora().time();
        q->definaSQL(QStringList{QStringLiteral("update CAIXAS_TOTAL"),
                                 QStringLiteral("set DATA_FECHAMENTO = :DATA_FECHAMENTO, HORA_FECHAMENTO = :HORA_FECHAMENTO"),
                                 QStringLiteral("where DATA_FECHAMENTO <= 0")});
        q->parametro(QStringLiteral("DATA_FECHAMENTO"), ReturnDiaSerialHoje());
        q->parametro(QStringLiteral("HORA_FECHAMENTO"), agora.hour() * 60 + agora.minute());
        if (!q->execute() || !bd.FB_COMMIT(*t)) {
            t->desfaca();
            return false;
        }
    }
    passoStandAlone("lancamentos");
    bool lancados = true;
    for (const auto& par : n.codigos) {
        RegCupom cupom;
        // The coupon now belongs to the shift's money: its sale entry, once.
        if (!s.LeiaCupomServidor || !s.LeiaCupomServidor(par.second, cupom)) {
            lancados = false;
            continue;
        }
        const int existe = LancamentoVendaExiste(cupom);
        if (existe < 0 || (existe == 0 && !graveLancamentoStandAlone(cupom))) lancados = false;
    }
    if (!lancados)
        frmMain().BDLog(Utf8("Vendas OFF-LINE enviadas ao turno ") + QString::number(n.turno) +
                            Utf8(" sem todos os lançamentos de caixa; serão completados na próxima seleção."),
                        false);
    if (!lancados) return false;
    passoStandAlone("fim");
    ApagueArquivo(ArquivoVendasStandAlonePendentes());
    return true;
}

bool falheStandAlone(TBD& bd, Transacao* local, Transacao* servidor) {
    if (servidor) bd.FB_RollbackSilencioso(*servidor);
    if (local) bd.FB_RollbackSilencioso(*local);
    frmMain().ProcessandoFechar();
    frmMain().DesbloquearTeclado();
    return false;
}

}  // namespace

void instalePassoVendasStandAlone(std::function<void(const char*)> passo) { g_passoStandAlone = std::move(passo); }

QString ArquivoVendasStandAlonePendentes() {
    return caminho(frmMain().PastaPDV, QStringLiteral("VENDAS_STAND_ALONE_%1.PND").arg(frmMain().NumeroPDV));
}

ServicosVendasStandAlone ServicosVendasStandAloneDaEstacao() {
    ServicosVendasStandAlone s;
    s.ServidorOnLine = [] { return TfrmClient_Server::ServidorOnLine(); };
    s.SoliciteFlushStandAlone = [] { TfrmClient_Server::SoliciteFlushStandAlone(); };
    s.CodigoVerificacaoCupom = [](Consulta& linha, int32_t codigo, int32_t turno) {
        RegCupom c;
        LerCupomMain(linha, c, false);
        c.grave<"INDEXFIELD">(codigo);
        c.grave<"COD_CAIXA">(turno);
        return Cupom_CalculeCodigoVerificacao(c);
    };
    s.CodigoVerificacaoItemCupom = [](Consulta& linha, int32_t codigo) {
        RegCupomProduto item;
        LerCupomItem(linha, item);
        item.grave<"INDEXFIELD_CUPOM_MAIN">(codigo);
        return CupomProduto_CalculeCodigoVerificacao(item);
    };
    s.LeiaCupomServidor = [](int32_t codigo, RegCupom& cupom) { return LerCupomMainPorIndexField(codigo, cupom); };
    return s;
}

bool EnvieVendasStandAlone(int32_t turno, const ServicosVendasStandAlone& s) {
    EstadoMain& e = frmMain();
    if (e.ModoStandAlone || !QFileInfo::exists(caminho(e.PastaPrograma, QStringLiteral("DATA_SA/BD/PEMUPDV_SERVER.FDB"))))
        return true;
    TBD& bd = BD();
    if (!bd.FB_CONNECT_SERVER_StandAlone(false)) {
        TfrmMyTimerDialog::MostreDialogo(
            Utf8("ATENÇÃO - ACESSO AOS DADOS LOCAIS (STAND ALONE)"),
            Utf8("NÃO foi possível realizar a conexão com o banco de dados LOCAL, para verificação da existência de "
                 "eventuais vendas OFF-LINE pendentes. Por favor,verifique se o gerenciador de banco de dados está "
                 "ativo. Avise ao GERENTE sobre esta mensagem, solicitando que contacte a Pemu Sistemas caso "
                 "necessário."),
            bdOk, mrOk, 0, 0, 0);
        e.DesbloquearTeclado();
        return false;
    }
    // A flush a killed till left noted goes first: once its coupons are in the server database
    // only the local marks and the entries are left; when they are not, nothing of it was sent.
    const QString arquivoNota = ArquivoVendasStandAlonePendentes();
    if (QFileInfo::exists(arquivoNota)) {
        NotaStandAlone anterior;
        bool enviado = false;
        if (!leiaNotaStandAlone(arquivoNota, anterior)) {
            ApagueArquivo(arquivoNota + QStringLiteral(".BAD"));
            QFile::rename(arquivoNota, arquivoNota + QStringLiteral(".BAD"));
            e.BDLog(Utf8("Nota de envio de vendas OFF-LINE ilegível posta de lado: ") + arquivoNota, false);
        } else if (anterior.codigos.isEmpty() || !existeNoServidorStandAlone(bd, anterior.codigos.first().second, enviado)) {
            if (!anterior.codigos.isEmpty()) return falheStandAlone(bd, nullptr, nullptr);
            ApagueArquivo(arquivoNota);
        } else if (enviado) {
            if (!concluaStandAlone(bd, anterior, s)) return falheStandAlone(bd, nullptr, nullptr);
        } else {
            ApagueArquivo(arquivoNota);
        }
    }

    NotaStandAlone nota;
    nota.marca = ReturnSegundosAgora().parteInteira();
    nota.turno = turno;
    TransacaoPtr local;
    ConsultaPtr cupons;
    bd.FB_CriarQueryStandAlone(cupons, local);
    cupons->definaSQL(QStringLiteral("select * from CUPOM_MAIN where SERVER_FLUSH <= 1 order by INDEXFIELD asc"));
    if (!cupons->abra()) {
        MostreMensagem(Utf8("Erro SQL ao retornar registros de venda LOCAL (STAND ALONE)."));
        return falheStandAlone(bd, local.get(), nullptr);
    }
    QList<int32_t> pendentes;
    for (; !cupons->eof(); cupons->proximo()) pendentes << cupons->campo(QStringLiteral("INDEXFIELD")).inteiro();
    if (!pendentes.isEmpty()) {
        if (!s.ServidorOnLine || !s.ServidorOnLine()) {
            TfrmMyTimerDialog::MostreInformacao(
                Utf8("ATENÇÃO\r\rEste PDV trabalhou em modo STAND-ALONE e possui cupons pendentes para envio.\rPara "
                     "que os dados sejam processados, é necessário que o PEMUPDV /SQLSERVER esteja sendo executado no "
                     "servidor dos PDVs.\rEm caso de dúvidas, entre em contato com a Pemu Sistemas!"));
            return falheStandAlone(bd, local.get(), nullptr);
        }
        e.ProcessandoAbrir(Utf8("Registrando vendas realizadas OFF-LINE no servidor dos PDVs, aguarde...\r(ESTE "
                                "PROCESSO NÃO PODE SER INTERROMPIDO)"));
        ConsultaPtr gerador;
        TransacaoPtr transacaoGerador;
        bd.FB_CriarQueryServer(gerador, transacaoGerador);
        for (int32_t antigo : pendentes) {
            const int32_t novo = bd.FB_ProximoGenID(*gerador, QStringLiteral("CUPOM_G1"));
            if (novo < 1) return falheStandAlone(bd, local.get(), nullptr);
            nota.codigos << qMakePair(antigo, novo);
        }
    }
    passoStandAlone("nota");
    if (!SubstituaArquivo(arquivoNota, textoNotaStandAlone(nota))) {
        e.BDLog(Utf8("Vendas OFF-LINE não enviadas: nota ") + arquivoNota + Utf8(" não pôde ser escrita."), false);
        return falheStandAlone(bd, local.get(), nullptr);
    }
    // The server first, all coupons in one transaction; the local copy marks them only after.
    TransacaoPtr transacaoServidor;
    ConsultaPtr servidor;
    bd.FB_CriarQueryServer(servidor, transacaoServidor);
    int i = 0;
    for (const auto& [antigo, novo] : nota.codigos) {
        cupons->definaSQL(QStringLiteral("select * from CUPOM_MAIN where INDEXFIELD = :INDEXFIELD"));
        cupons->parametro(QStringLiteral("INDEXFIELD"), antigo);
        if (!cupons->abra() || cupons->eof()) return falheStandAlone(bd, local.get(), transacaoServidor.get());
        const QStringList colunas = colunasStandAlone(
            *cupons, ColunasCupomStandAlone,
            {QStringLiteral("INDEXFIELD"), QStringLiteral("SERVER_FLUSH"), QStringLiteral("COD_CAIXA"), QStringLiteral("CHECKSUM")});
        servidor->definaSQL(insercaoStandAlone(QStringLiteral("CUPOM_MAIN"), colunas));
        servidor->parametro(QStringLiteral("INDEXFIELD"), novo);
        servidor->parametro(QStringLiteral("SERVER_FLUSH"), 72);
        servidor->parametro(QStringLiteral("COD_CAIXA"), turno);
        servidor->parametro(QStringLiteral("CHECKSUM"),
                            QString::number(s.CodigoVerificacaoCupom ? s.CodigoVerificacaoCupom(*cupons, novo, turno) : 0));
        for (const char* c : ColunasCupomStandAlone)
            if (cupons->existeCampo(QLatin1String(c)))
                servidor->parametro(QLatin1String(c), cupons->campo(QLatin1String(c)).valorSQL());
        if (!servidor->execute() ||
            !copieFilhosStandAlone(bd, *local, *servidor, QStringLiteral("CUPOM_ITENS"), ColunasItemStandAlone, antigo,
                                   novo, true, s) ||
            !copieFilhosStandAlone(bd, *local, *servidor, QStringLiteral("CUPOM_PGTO"), ColunasPagamentoStandAlone,
                                   antigo, novo, false, s))
            return falheStandAlone(bd, local.get(), transacaoServidor.get());
        e.ProcessandoProgresso(++i * 100 / int(nota.codigos.size()));
    }
    passoStandAlone("servidor");
    if (!nota.codigos.isEmpty() && !bd.FB_COMMIT(*transacaoServidor))
        return falheStandAlone(bd, local.get(), transacaoServidor.get());
    bd.FB_RollbackSilencioso(*local);
    e.ProcessandoFechar();
    if (!concluaStandAlone(bd, nota, s)) {
        e.DesbloquearTeclado();
        return false;
    }
    if (s.SoliciteFlushStandAlone) s.SoliciteFlushStandAlone();
    return true;
}
