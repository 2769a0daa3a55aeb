// NFC-e sales closed by the till's own closing code against the PDV server and the simulated
// authority, round after round: the authority's script rejects, keeps silent, cuts or delays its
// answers, or holds a send and finishes it only after answering that it does not know the key, at
// random, and the server, the till or both are killed (SIGKILL for the server, the
// till abandoned mid-wait and started again) at random points of the sale's wait. After each
// round: the numbers only go up (one is given again only after the authority said it was not
// used), a voided number is on no document the authority holds, each sale is kept with exactly
// one issued document, and every document the authority holds authorised has its row at the
// station and is kept by no coupon but its own sale's. At the end, once the spooler settled what
// was unknown, each sale has exactly one document authorised at the authority and every other
// authorised one is cancelled there. The seed is printed; PDV_QUEDA_SEMENTE replays a run and
// PDV_QUEDA_RODADAS sets the rounds (30 by default).
#include "dfe_estrada/servidor_estrada.h"
#include "dfe_estrada/venda_estrada.h"

#include "common/desktop.h"
#include "dfe/externo/assinatura_xml.h"
#include "dfe/externo/certificado_dfe.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/fila/espera_dfe.h"
#include "dfe/fila/recuperacao_dfe.h"
#include "dfe/fila/venda_dfe.h"
#include "dfe/spooler/fila_spooler.h"
#include "dfe/transmissor/respostas_sefaz.h"

#include <QDir>
#include <QMap>
#include <QSet>
#include <QThread>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace EstradaTeste;

namespace {

struct QuedaRodada {};

// A sale as its till sees it: the temporary coupons it closed under (a till started again closes
// the sale anew under another one) and the document it kept.
struct VendaRodada {
    int rodada = 0;
    QString como;  // the round's script and kills, for the failure messages
    QList<int32_t> cupons;
    int32_t mantido = 0;
};

class EstradaQueda : public EstradaServidor {
protected:
    void SetUp() override {
        EstradaServidor::SetUp();
        sejaCaixaNFCe();
        frmMain().ModoDFeAtivo = true;
        instaleGeradorXMLDFe(&gerador_);
        // An operator without patience for a silent authority goes off-line.
        operador_.aceitaContingencia = true;
    }
    void TearDown() override {
        instaleEsperaVendaDFe(nullptr);
        instaleGeradorXMLDFe(nullptr);
        frmMain().ModoDFeAtivo = false;
        sefaz().roteiro({});
        EstradaServidor::TearDown();
    }

    struct Linha {
        int32_t id = 0, numero = 0, status = 0, cupom = 0;
        int tipoEmissao = 0;
        QString chave, dono;
        bool cancelamentoPedido = false;
    };
    // The station's NFC-e rows of series 1, in the order they were queued.
    std::vector<Linha> linhasDaEstacao() {
        std::vector<Linha> r;
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral(
            "select D.INDEXFIELD, D.NUMERONF, D.STATUS, D.TP_EMIS, trim(D.CHAVE_ACESSO) as CHAVE, D.TIMEOUT_OWNER, "
            "coalesce(D.INDEXFIELD_CUPOM_MAIN, D.INDEXFIELD_CUPOM_MAIN_TIMEOUT, 0) as CUPOM, (select count(*) from DFE_MAIN C "
            "where C.INDEXFIELD_DFE_CANCELAMENTO = D.INDEXFIELD and C.STATUS not in (904, 909)) as CANC "
            "from DFE_MAIN D where D.MODELO = 65 and D.SERIE = 1 order by D.INDEXFIELD"));
        EXPECT_TRUE(BD().FB_OpenQuery(*q));
        for (; !q->eof(); q->proximo()) {
            Linha l;
            l.id = q->campo(QStringLiteral("INDEXFIELD")).inteiro();
            l.numero = q->campo(QStringLiteral("NUMERONF")).inteiro();
            l.status = q->campo(QStringLiteral("STATUS")).inteiro();
            l.tipoEmissao = q->campo(QStringLiteral("TP_EMIS")).inteiro();
            l.chave = q->campo(QStringLiteral("CHAVE")).texto();
            l.dono = q->campo(QStringLiteral("TIMEOUT_OWNER")).texto();
            l.cupom = q->campo(QStringLiteral("CUPOM")).inteiro();
            l.cancelamentoPedido = q->campo(QStringLiteral("CANC")).inteiro() > 0;
            r.push_back(l);
        }
        q->feche();
        t->confirme();
        return r;
    }
    // The keys the authority holds authorised and not cancelled, series 1.
    static QSet<QString> autorizadosNaSefaz() {
        QSet<QString> r;
        const QDir d(pastaEstadoSefaz() + QStringLiteral("/DOCUMENTOS"));
        for (const QString& nome : d.entryList({QStringLiteral("*.json")}, QDir::Files)) {
            const QString chave = nome.left(44);
            if (chave.mid(20, 2) == QLatin1String("65") && chave.mid(22, 3).toInt() == 1 && autorizadoNaSefaz(chave))
                r.insert(chave);
        }
        return r;
    }
    static QString descreva(const std::vector<Linha>& linhas) {
        QStringList r;
        for (const Linha& l : linhas)
            r << QStringLiteral("%1:n%2:s%3:e%4:c%5%6%7%8")
                     .arg(l.id)
                     .arg(l.numero)
                     .arg(l.status)
                     .arg(l.tipoEmissao)
                     .arg(l.cupom)
                     .arg(l.dono.isEmpty() ? QString() : QStringLiteral(":TO"))
                     .arg(l.cancelamentoPedido ? QStringLiteral(":CANC") : QString())
                     .arg(autorizadoNaSefaz(l.chave) ? QStringLiteral(":AUT") : QString());
        return r.join(u' ');
    }

    // The authority holds this row's own document authorised under its key. The builder's code
    // is fixed, so two sales that took one number in turn share a key, not a document: the
    // protocol's digest tells them apart.
    static bool autorizadoParaLinha(const Linha& l) {
        if (!autorizadoNaSefaz(l.chave)) return false;
        const DadosDFe d = dados(l.id);
        QString nfe = d.XML_PEDIDO;
        if (nfe.contains(QLatin1String("[CH]")) && d.NUMERONF > 0) {
            QString chave;
            nfe = DFe_PreenchaNumeroXML(nfe, d.NUMERONF, chave);
        }
        if (!DocumentoAssinadoSefaz(nfe)) {
            std::shared_ptr<const CertificadoA1> certificado;
            QString assinado, erro;
            if (!CertificadoA1Guardado(pasta() + QStringLiteral("CERTIFICADOS"), QString::fromLatin1(Sujeito), {},
                                       certificado, erro) ||
                !AssineElementoXml(nfe, QStringLiteral("infNFe"), *certificado, assinado, erro)) {
                ADD_FAILURE() << "row " << l.id << ": " << erro.toStdString();
                return false;
            }
            nfe = assinado;
        }
        return DigestDocumentoSefaz(nfe) == registroSefaz(l.chave).value(QStringLiteral("digVal")).toString();
    }

    // The rules every round leaves holding; `final`: once everything is settled, every sale has
    // exactly one document authorised at the authority and every other one is cancelled there.
    void verifique(const std::vector<VendaRodada>& vendas, bool final) {
        const std::vector<Linha> linhas = linhasDaEstacao();
        const QString todas = descreva(linhas);
        // Numbers only go up: a row's number is above every number queued before it, unless every
        // earlier row at or above it ended not used (902, or 903 once its number was taken over)
        // and the authority holds none of them.
        const auto semUso = [](const Linha& e) {
            return e.status == StatusDFe::RejeitadoNaoConsumida || e.status == StatusDFe::RejeitadoConsumida;
        };
        // ... the authority's documents of its number being those of rows in use.
        const auto naoUsado = [&](const Linha& e) {
            if (!semUso(e)) return false;
            int emUso = 0;
            for (const Linha& o : linhas) emUso += o.numero == e.numero && !semUso(o) ? 1 : 0;
            return documentosNaSefaz(1, e.numero) <= emUso;
        };
        for (size_t i = 0; i < linhas.size(); ++i) {
            const Linha& l = linhas[i];
            // The row a voiding leaves records the number's end: it takes no number.
            if (l.numero <= 0 || (l.status == StatusDFe::Inutilizado && l.cupom == 0)) continue;
            for (size_t j = 0; j < i; ++j) {
                const Linha& e = linhas[j];
                EXPECT_FALSE(e.numero >= l.numero && e.numero > 0 && !naoUsado(e))
                    << "row " << l.id << " took number " << l.numero << " while row " << e.id << " held " << e.numero
                    << ": " << todas.toStdString();
            }
        }
        // A voided number is on no document the authority holds.
        for (const QString& n : celula(QStringLiteral("select list(NUMERO) from DFE_QUEBRA_SEQ where SERIE = 1 and STATUS = %1")
                                           .arg(StatusDFe::Inutilizado))
                                    .split(u',', Qt::SkipEmptyParts))
            EXPECT_EQ(documentosNaSefaz(1, n.trimmed().toInt()), 0) << "voided " << n.toStdString();
        QMap<QString, const Linha*> porChave;
        for (const Linha& l : linhas)
            if (l.chave.size() == 44) porChave.insert(l.chave, &l);
        // Each sale kept with exactly one issued document, on its last coupon alone.
        QSet<QString> mantidos;
        for (const VendaRodada& v : vendas) {
            SCOPED_TRACE(QStringLiteral("round %1 (%2)").arg(v.rodada).arg(v.como).toStdString());
            const DadosDFe d = dados(v.mantido);
            mantidos.insert(d.CHAVE_ACESSO.trimmed());
            EXPECT_TRUE(autorizadoNaSefaz(d.CHAVE_ACESSO.trimmed()) ||
                        (d.STATUS == StatusDFe::EmitidoContingencia && registroSefaz(d.CHAVE_ACESSO.trimmed()).isEmpty()))
                << v.mantido << ' ' << todas.toStdString();
            for (int32_t c : v.cupons)
                EXPECT_EQ(celula(QStringLiteral("select count(*) from CUPOM_MAIN where INDEXFIELD = %1 and SERVER_FLUSH >= 0")
                                     .arg(c))
                              .toInt(),
                          c == v.cupons.last() ? 1 : 0)
                    << c;
            if (!final) continue;
            // (A number taken over by the same sale gives its rows one key.)
            QSet<QString> autorizadas;
            QStringList quais;
            for (const Linha& l : linhas)
                if (v.cupons.contains(l.cupom) && autorizadoParaLinha(l)) {
                    autorizadas.insert(l.chave);
                    quais << QStringLiteral("row %1 (%2)").arg(l.id).arg(l.chave);
                }
            EXPECT_EQ(autorizadas.size(), 1) << "kept " << v.mantido << "; " << quais.join(u' ').toStdString() << "; "
                                             << todas.toStdString();
        }
        // The authority's record against the station's rows: every document it holds authorised is
        // the station's, and one no sale kept is never booked as sold; settled, it is cancelled.
        for (const QString& chave : autorizadosNaSefaz()) {
            const Linha* l = porChave.value(chave);
            ASSERT_NE(l, nullptr) << chave.toStdString() << " authorised, unknown to the station: " << todas.toStdString();
            if (mantidos.contains(chave)) continue;
            EXPECT_EQ(celula(QStringLiteral("select count(*) from CUPOM_MAIN where INDEXFIELD = %1 and SERVER_FLUSH >= 0 and "
                                            "NUMERO_COO = %2")
                                 .arg(l->cupom)
                                 .arg(l->numero))
                          .toInt(),
                      0)
                << chave.toStdString();
            EXPECT_FALSE(final) << chave.toStdString() << " authorised for no sale, not cancelled: " << todas.toStdString();
        }
    }

    GeradorVendaEstrada gerador_;
    OperadorVendaEstrada operador_;
};

}  // namespace

TEST_F(EstradaQueda, SalesKilledAtRandomPointsAgainstAHostileAuthorityKeepOneDocumentEachAndNumbersGoUp) {
    const int rodadas = qEnvironmentVariableIsSet("PDV_QUEDA_RODADAS") ? qEnvironmentVariableIntValue("PDV_QUEDA_RODADAS") : 30;
    // The whole 32-bit range: a printed seed replays as it was printed.
    bool semeada = false;
    unsigned semente = qEnvironmentVariable("PDV_QUEDA_SEMENTE").toUInt(&semeada);
    if (!semeada) semente = unsigned(std::random_device{}());
    std::printf("PDV_QUEDA_SEMENTE=%u\n", semente);
    std::fflush(stdout);
    RecordProperty("semente", std::to_string(semente));
    SCOPED_TRACE(QStringLiteral("PDV_QUEDA_SEMENTE=%1").arg(semente).toStdString());
    std::mt19937 sorte(semente);
    const auto sorteie = [&](int n) { return int(sorte() % unsigned(n)); };
    // The authority's answer to the round's first number, and to the two after it (the numbers a
    // sale asked again takes). A silent or late authority costs the till's wait and the server's
    // time-out passes (a number unknown to the authority is held while it may still finish it): at
    // most two rounds meet each.
    const char* const respostas[] = {"", "", "", "rejeitar 778 Rejeição: Informado NCM inexistente", "cortada", "cortada",
                                     "atraso 3", "sem-resposta", "tardia"};
    int silencios = 0, tardias = 0;
    enum Morte { Nenhuma, Servidor, Caixa, Ambos };
    std::vector<VendaRodada> vendas;
    QElapsedTimer relogioTeste;
    relogioTeste.start();
    for (int rodada = 0; rodada < rodadas; ++rodada) {
        VendaRodada v;
        v.rodada = rodada;
        const int numero = proximoNumero();
        QString roteiro;
        for (int n = numero; n < numero + 3; ++n) {
            QString r = QString::fromUtf8(respostas[sorteie(int(std::size(respostas)))]);
            if (r == QLatin1String("sem-resposta") && (n != numero || ++silencios > 2)) r = QStringLiteral("cortada");
            if (r == QLatin1String("tardia") && ++tardias > 2) r = QStringLiteral("cortada");
            if (!r.isEmpty()) roteiro += QStringLiteral("nfce %1 %2\n").arg(n).arg(r);
        }
        const Morte morte = Morte(sorteie(4));
        const int pontoServidor = 1 + sorteie(4), pontoCaixa = 1 + sorteie(4), atrasoMs = sorteie(900);
        v.como = QString(roteiro).replace(u'\n', u';') + QStringLiteral(" morte %1 servidor@%2+%3ms caixa@%4")
                                                            .arg(int(morte))
                                                            .arg(pontoServidor)
                                                            .arg(atrasoMs)
                                                            .arg(pontoCaixa);
        SCOPED_TRACE(QStringLiteral("round %1: %2").arg(rodada).arg(v.como).toStdString());
        sefaz().roteiro(roteiro.toUtf8());
        // Hostility is passing: once the till has met it (its first question), the authority
        // answers again, for a number given again too.
        operador_.aoPerguntar = [this] { sefaz().roteiro({}); };
        int pausas = 0;
        bool servidorMorreu = false, caixaMorreu = false;
        instaleEsperaVendaDFe([&](int tipo) {
            return EsperaDocumentoDFe(tipo, DFe_LeiaRetornoEstacao, [&](int ms) {
                ++pausas;
                if ((morte == Servidor || morte == Ambos) && !servidorMorreu && pausas >= pontoServidor) {
                    servidorMorreu = true;
                    QThread::msleep(ulong(atrasoMs));
                    mateServidor();
                    inicieServidor();
                }
                if ((morte == Caixa || morte == Ambos) && !caixaMorreu && pausas >= pontoCaixa) {
                    caixaMorreu = true;
                    throw QuedaRodada{};
                }
                AguardeMilissegundos(std::min(ms, 500));
            });
        });
        v.cupons << crieVenda();
        // F11 again until the sale closes; a till that died starts again: its start-up recovery
        // settles its mark and the sale, open again, closes anew under a new coupon.
        for (int f11 = 0; f11 < 12 && v.mantido == 0; ++f11) {
            try {
                const DocumentoDaVendaDFe r = DFe_EmitaDocumentoDaVenda(v.cupons.last());
                if (r.emitido && DFe_ConfirmeDocumentoDaVenda(v.cupons.last(), r)) v.mantido = r.id;
            } catch (const QuedaRodada&) {
                ASSERT_TRUE(NFeNFCe_EmProcessamento_NaoConfirmacao(true));
                v.cupons << crieVenda();
            }
        }
        sefaz().roteiro({});
        ASSERT_GT(v.mantido, 0) << operador_.caixas.join(u'\n').right(2000).toStdString();
        operador_.caixas.clear();
        std::printf("round %d: %s, %d coupon(s), %.1f s\n", rodada, qPrintable(v.como), int(v.cupons.size()),
                    relogioTeste.elapsed() / 1000.0);
        std::fflush(stdout);
        vendas.push_back(v);
        verifique(vendas, false);
        if (HasFatalFailure()) return;
    }
    instaleEsperaVendaDFe(nullptr);
    // The spooler settles what was left unknown and cancels what was authorised for no sale.
    const auto pendentes = [&] {
        for (const Linha& l : linhasDaEstacao()) {
            if (l.status == StatusDFe::Pendente || l.status == StatusDFe::EmProcessamento || l.status == StatusDFe::Emitindo ||
                l.status == StatusDFe::TimeOut)
                return true;
            if (l.status == StatusDFe::EmitidoContingencia && registroSefaz(l.chave).isEmpty()) return true;
        }
        QSet<QString> mantidos;
        for (const VendaRodada& v : vendas) mantidos.insert(dados(v.mantido).CHAVE_ACESSO.trimmed());
        for (const QString& chave : autorizadosNaSefaz())
            if (!mantidos.contains(chave)) return true;
        return false;
    };
    EXPECT_TRUE(EspereAte([&] { return !pendentes(); }, 300000)) << descreva(linhasDaEstacao()).toStdString();
    verifique(vendas, true);
}
