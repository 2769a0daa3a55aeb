// The PDV server, the till or both killed (SIGKILL) at each state of a sale's document (queued,
// numbered, sent, held by the authority, answered; off-line numbered and issued), then started
// again: the tills go on as the sale closing does, and a check over the authority's record and
// the station's rows finds every key it authorised on exactly one kept sale or cancelled, and each
// sale kept with exactly one. The till runs in this test (its rows and its recovery); the server
// is the built program. Within CI's time each state gets one or two kinds of kill, every kind
// more than once; PDV_DFE_QUEDA_TODOS=1 kills every kind at every state.
#include "dfe_estrada/servidor_estrada.h"

#include "dfe/fila/documentos_venda_dfe.h"
#include "dfe/fila/espera_dfe.h"
#include "dfe/fila/recuperacao_dfe.h"

#include <QMap>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <vector>

using namespace EstradaTeste;

namespace {

enum class Morre { Servidor, Caixa, Ambos };

// A sale as its till sees it: the coupons it used (a till started again closes the sale anew
// under another one) and its last request.
struct VendaQueda {
    QString estado;
    Morre morre;
    QList<int32_t> cupons;
    int32_t id = 0;
    bool mantida = false;
    std::string nome() const {
        return (estado + (morre == Morre::Servidor ? " / server" : morre == Morre::Caixa ? " / till" : " / both")).toStdString();
    }
};

}  // namespace

TEST_F(EstradaServidor, ServerTillOrBothKilledAtEachStateEveryAuthorisedDocumentIsOnOneKeptSaleOrCancelled) {
    frmMain().TipoDFe = TipoDFe::NFCe;
    const auto naSefazJa = [&](int32_t id) {
        const QString chave = dados(id).CHAVE_ACESSO;
        return chave.size() == 44 && naSefaz(chave).first != 0;
    };
    struct Estado {
        const char* nome;
        bool segurarNaSefaz;  // the authority answers late: the send stays at 11
        std::function<bool(int32_t)> chegou;
        int tipoEmissao;
        QList<Morre> mortes;  // within CI's time; PDV_DFE_QUEDA_TODOS=1: every kind at every state
    };
    const bool todas = qEnvironmentVariableIntValue("PDV_DFE_QUEDA_TODOS") == 1;
    const QList<Morre> todasMortes{Morre::Servidor, Morre::Caixa, Morre::Ambos};
    const Estado estados[] = {
        {"queued", false, {}, 1, {Morre::Servidor}},
        {"numbered", false, [&](int32_t id) { return dados(id).NUMERONF > 0; }, 1, {Morre::Caixa}},
        {"sent", true, [&](int32_t id) { return status(id) == StatusDFe::Emitindo; }, 1, {Morre::Servidor}},
        {"held by the authority", true, naSefazJa, 1, {Morre::Servidor, Morre::Ambos}},
        {"answered", false, [&](int32_t id) { return StatusDFe::final(status(id)); }, 1, {Morre::Caixa}},
        // The contingency road: issued off-line at once, sent later by the contingency pass.
        {"off-line, numbered", false, [&](int32_t id) { return dados(id).NUMERONF > 0; }, 9, {Morre::Servidor}},
        {"off-line, issued", false, [&](int32_t id) { return StatusDFe::final(status(id)); }, 9, {Morre::Ambos}},
    };
    // Per state, one sale of each kind of kill, all three at that state when the kill comes.
    std::vector<VendaQueda> vendas;
    for (const Estado& e : estados) {
        SCOPED_TRACE(e.nome);
        const int proximo = proximoNumero();
        QString roteiro;
        if (e.segurarNaSefaz)
            for (int n = proximo; n < proximo + 6; ++n) roteiro += QStringLiteral("nfce %1 atraso 8\n").arg(n);
        sefaz().roteiro(roteiro.toUtf8());
        // Queued: the server is dead before any pass takes the requests.
        if (!e.chegou) mateServidor();
        const size_t primeira = vendas.size();
        for (Morre morre : todas ? todasMortes : e.mortes) {
            VendaQueda v{QString::fromLatin1(e.nome), morre, {crieVenda()}, 0, false};
            v.id = requisite(e.tipoEmissao, v.cupons.last());
            vendas.push_back(v);
        }
        const bool servidorMorre = std::any_of(vendas.begin() + long(primeira), vendas.end(),
                                               [](const VendaQueda& v) { return v.morre != Morre::Caixa; });
        if (e.chegou) {
            QElapsedTimer espera;
            espera.start();
            const auto chegaram = [&] {
                for (size_t i = primeira; i < vendas.size(); ++i)
                    if (!e.chegou(vendas[i].id)) return false;
                return true;
            };
            while (!chegaram() && espera.elapsed() < 60000) QThread::msleep(2);
            ASSERT_TRUE(chegaram());
            if (servidorMorre) mateServidor();
        }
        sefaz().roteiro({});
        if (servidorMorre) inicieServidor();
    }

    // A till killed is started again: its recovery settles its mark, and the sale, open again,
    // is closed anew under a new coupon. (The server killed alone was started again above for
    // all; its tills went on waiting.)
    for (VendaQueda& v : vendas) {
        if (v.morre == Morre::Servidor) continue;
        SCOPED_TRACE(v.nome());
        ASSERT_TRUE(DFe_GraveTerceiraPerna(v.id));
        ASSERT_TRUE(NFeNFCe_EmProcessamento_NaoConfirmacao(true));
        v.cupons << crieVenda();
        v.id = requisite(1, v.cupons.last());
    }
    // Each till as the sale closing goes: it waits for its document and keeps it when issued
    // (taking it back first when it had given up on it), otherwise gives it up and, once the
    // earlier document's outcome is known, takes it or asks for another.
    const auto mantenha = [&](VendaQueda& v, int32_t id) {
        EXPECT_TRUE(rode(QStringLiteral("update CUPOM_MAIN set NUMERO_COO = %1, SERVER_FLUSH = 0 where INDEXFIELD = %2")
                             .arg(dados(id).NUMERONF)
                             .arg(v.cupons.last())));
        v.mantida = true;
    };
    for (int rodada = 0; rodada < 6; ++rodada) {
        std::vector<VendaQueda*> desistidas;
        for (VendaQueda& v : vendas) {
            if (v.mantida) continue;
            SCOPED_TRACE(v.nome());
            EsperaDocumentoDFe espera(TipoDFe::NFCe, {}, [](int ms) { QTest::qWait(ms); });
            espera.servidorAtende = {};
            const EsperaDocumentoDFe::Resultado r = espera.aguarde(v.id);
            const LeituraEsperaDFe l = espera.leitura();
            if (r == EsperaDocumentoDFe::Resultado::Emitido) {
                DocumentoAnteriorVendaDFe d;
                d.id = v.id;
                d.dono = l.dono;
                if (l.dono.isEmpty() || DFe_AssumaDocumentoDaVenda(d, v.cupons.last())) {
                    mantenha(v, v.id);
                    continue;
                }
            }
            ASSERT_TRUE(DFe_GraveTerceiraPerna(v.id));
            ASSERT_TRUE(NFeNFCe_EmProcessamento_NaoConfirmacao(false));
            DFe_MoveCupomParaTimeOut(v.cupons.last(), l.status);
            desistidas.push_back(&v);
        }
        if (desistidas.empty()) break;
        // Asked again at once, a request waits for its sale's earlier document, whose
        // consultation starts then (the request ends without a number, or goes on once that
        // outcome is known); the till waits for that outcome before anything else (a document
        // unknown to the authority is held while the authority may still finish its send).
        std::vector<VendaQueda*> pediram;
        for (VendaQueda* v : desistidas) {
            DocumentoAnteriorVendaDFe anterior;
            if (DFe_SituacaoAnteriorDaVenda(v->cupons.last(), TipoDFe::NFCe, 0, anterior) ==
                SituacaoAnteriorVendaDFe::Desconhecido) {
                v->id = requisite(1, v->cupons.last());
                pediram.push_back(v);
            }
        }
        ASSERT_TRUE(EspereAte(
            [&] {
                for (VendaQueda* v : desistidas) {
                    DocumentoAnteriorVendaDFe anterior;
                    if (DFe_SituacaoAnteriorDaVenda(v->cupons.last(), TipoDFe::NFCe, 0, anterior) ==
                        SituacaoAnteriorVendaDFe::Desconhecido)
                        return false;
                }
                return true;
            },
            300000));
        for (VendaQueda* v : desistidas) {
            DocumentoAnteriorVendaDFe anterior;
            if (DFe_SituacaoAnteriorDaVenda(v->cupons.last(), TipoDFe::NFCe, 0, anterior) ==
                    SituacaoAnteriorVendaDFe::Autorizado &&
                DFe_AssumaDocumentoDaVenda(anterior, v->cupons.last())) {
                mantenha(*v, anterior.id);
                continue;
            }
            // The request made above is the sale's: the next round waits for it.
            if (std::find(pediram.begin(), pediram.end(), v) == pediram.end()) v->id = requisite(1, v->cupons.last());
        }
    }
    for (const VendaQueda& v : vendas) EXPECT_TRUE(v.mantida) << v.nome();

    // Documents authorised after their tills gave up on them are cancelled by the spooler: wait
    // until none is left unknown or without its cancellation.
    QStringList lista;
    for (const VendaQueda& v : vendas)
        for (int32_t c : v.cupons) lista << QString::number(c);
    const QString cupons = lista.join(u',');
    const auto pendentes = [&] {
        return celula(QStringLiteral(
                          "select count(*) from DFE_MAIN D where D.MODELO = 65 and (D.INDEXFIELD_CUPOM_MAIN in (%1) or "
                          "D.INDEXFIELD_CUPOM_MAIN_TIMEOUT in (%1)) and (D.STATUS in (0, 10, 11, 901) or (D.STATUS in "
                          "(1000, 1001, 1002) and D.TIMEOUT_OWNER is not null and not exists (select 1 from DFE_MAIN C "
                          "where C.INDEXFIELD_DFE_CANCELAMENTO = D.INDEXFIELD and C.STATUS in (1009, 91009))))")
                          .arg(cupons))
            .toInt();
    };
    const bool assentados = EspereAte([&] { return pendentes() == 0; }, todas ? 420000 : 240000);
    if (!assentados) {
        QString log;
        for (const QString& l : LogsServidorEstrada(pasta()).split(u'\n'))
            if (l.contains(QLatin1String("INTERNET"), Qt::CaseInsensitive)) log += l + u'\n';
        ADD_FAILURE() << log.right(3000).toStdString();
    }
    EXPECT_TRUE(assentados)
        << celula(QStringLiteral("select list(INDEXFIELD || ':' || STATUS || ':' || TP_EMIS || ':' || NUMERONF || ':' || "
                                 "coalesce(TIMEOUT_OWNER, '-') || ':' || coalesce(MENSAGEM_ERRO, '-'), ' | ') from DFE_MAIN where MODELO = 65 and "
                                 "(INDEXFIELD_CUPOM_MAIN in (%1) or INDEXFIELD_CUPOM_MAIN_TIMEOUT in (%1))")
                      .arg(cupons))
               .toStdString();

    // The authority's record against the station's rows.
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select D.CHAVE_ACESSO, D.NUMERONF, D.STATUS, coalesce(D.INDEXFIELD_CUPOM_MAIN, "
                                "D.INDEXFIELD_CUPOM_MAIN_TIMEOUT, 0) as CUPOM from DFE_MAIN D where D.MODELO = 65 and "
                                "D.CHAVE_ACESSO is not null and coalesce(D.INDEXFIELD_CUPOM_MAIN, "
                                "D.INDEXFIELD_CUPOM_MAIN_TIMEOUT, 0) in (%1)")
                     .arg(cupons));
    ASSERT_TRUE(BD().FB_OpenQuery(*q));
    QMap<QString, QSet<int32_t>> cuponsDaChave;
    QSet<QString> foraDeLinha;  // issued off-line, not yet at the authority
    for (; !q->eof(); q->proximo()) {
        const QString chave = q->campo(QStringLiteral("CHAVE_ACESSO")).texto().trimmed();
        if (q->campo(QStringLiteral("STATUS")).inteiro() == StatusDFe::EmitidoContingencia && registroSefaz(chave).isEmpty())
            foraDeLinha.insert(chave);
        const int32_t cupom = q->campo(QStringLiteral("CUPOM")).inteiro();
        const int32_t numero = q->campo(QStringLiteral("NUMERONF")).inteiro();
        cuponsDaChave[chave];
        if (celula(QStringLiteral("select count(*) from CUPOM_MAIN where INDEXFIELD = %1 and NUMERO_COO = %2 and "
                                  "SERVER_FLUSH >= 0")
                       .arg(cupom)
                       .arg(numero))
                .toInt() > 0)
            cuponsDaChave[chave].insert(cupom);
    }
    q->feche();
    t->confirme();
    QMap<int32_t, int> chavesDoCupom;
    for (auto it = cuponsDaChave.cbegin(); it != cuponsDaChave.cend(); ++it) {
        if (!autorizadoNaSefaz(it.key()) && !foraDeLinha.contains(it.key())) continue;
        EXPECT_EQ(it.value().size(), 1) << it.key().toStdString() << ": issued, on no kept sale and not cancelled";
        for (int32_t c : it.value()) ++chavesDoCupom[c];
    }
    for (const VendaQueda& v : vendas) {
        int autorizadas = 0;
        for (int32_t c : v.cupons) autorizadas += chavesDoCupom.value(c);
        EXPECT_EQ(autorizadas, 1) << v.nome();
    }
}
