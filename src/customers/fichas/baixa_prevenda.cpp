#include "customers/fichas/baixa_prevenda.h"

#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/calendario.h"
#include "common/valores.h"
#include "customers/fichas/fichas_consumo.h"
#include "customers/fichas/mescla_fichas.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/script_sql.h"
#include "data/transacao.h"
#include "registry/employees/funcionarios.h"

#include <QFile>

namespace {

std::function<void(int64_t)>& passoBaixaPreVenda() {
    static std::function<void(int64_t)> passo;
    return passo;
}

// Where a document stands: open, settled (by which coupon) or merged into another.
struct SituacaoPreVenda {
    bool existe = false;
    int64_t status = 0, destino = 0;
    int32_t cupom = 0, coo = 0, terminal = 0;
};

SituacaoPreVenda leiaSituacaoPreVenda(Consulta& q, int64_t documento) {
    SituacaoPreVenda s;
    q.feche();
    q.definaSQL(QStringLiteral("select STATUS, DAV_DESTINO, INDEXFIELD_CUPOM, COO, NUMERO_ECF from DOCAUX_MAIN "
                               "where TIPO='0' and INDEXFIELD=:INDEXFIELD"));
    q.parametro(QStringLiteral("INDEXFIELD"), documento);
    if (!q.abra() || q.eof()) return s;
    s.existe = true;
    s.status = q.campo(QStringLiteral("STATUS")).inteiro64();
    s.destino = q.campo(QStringLiteral("DAV_DESTINO")).inteiro64();
    s.cupom = q.campo(QStringLiteral("INDEXFIELD_CUPOM")).inteiro();
    s.coo = q.campo(QStringLiteral("COO")).inteiro();
    s.terminal = q.campo(QStringLiteral("NUMERO_ECF")).inteiro();
    q.feche();
    return s;
}

SituacaoPreVenda situacaoPreVenda(int64_t documento) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    const SituacaoPreVenda s = leiaSituacaoPreVenda(*q, documento);
    t->confirme();
    return s;
}

// A document merged before (by this sale's closing stopped midway, or by another till) stands
// for the one it went into.
QList<int64_t> documentosAtuais(const QList<int64_t>& documentos) {
    QList<int64_t> atuais;
    for (int64_t d : documentos) {
        for (int salto = 0; salto < 8; ++salto) {
            const SituacaoPreVenda s = situacaoPreVenda(d);
            if (!s.existe || s.status != 8 || s.destino <= 0) break;
            d = s.destino;
        }
        if (!atuais.contains(d)) atuais << d;
    }
    return atuais;
}

// Several documents merged into one, two at a time. A merge that gives no document ends the
// merging: the rest are settled as they are.
QList<int64_t> mescleDocumentos(QList<int64_t> lista, int32_t chave) {
    while (lista.size() > 1) {
        const int64_t mesclado = MescleFichas({QString::number(lista[0]), QString::number(lista[1])});
        GraveLogBaixaPV(chave, QStringLiteral("Mesclagem ") + QString::number(lista[0]) + QStringLiteral(" + ") +
                                   QString::number(lista[1]) + QStringLiteral(": ") + QString::number(mesclado));
        if (mesclado <= 0) break;
        lista.remove(0, 2);
        lista.prepend(mesclado);
    }
    return lista;
}

int32_t vendedorBackOffice(const RegCupom& c) {
    RegFuncionario f;
    if (c.leia<"VENDEDOR_COD">() >= 0 && ReturnFuncionario_ByIndex(f, c.leia<"VENDEDOR_COD">()))
        return f.leia<"CODIGOPEMU">();
    return 0;
}

// The documents of the list settled by the coupon under one transaction; a document another
// coupon took (found already settled, or lost in a concurrent update) goes to tomados and the
// others are settled. False after the message when the database failed.
bool baixeDocumentos(const QList<int64_t>& documentos, const RegCupom& c, bool completa, int32_t vendedor,
                     QList<int64_t>& tomados) {
    const int32_t chave = c.chave();
    QList<int64_t> pendentes = documentos;
    // Each lost race takes one document out; a conflict that left the document open (a deadlock
    // between two tills' lists) is tried again a few times.
    constexpr int NovasTentativas = 3;
    int conflitos = 0;
    for (int tentativa = 0; tentativa <= documentos.size() + NovasTentativas; ++tentativa) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        // A till settling the same document now is waited for: its commit decides.
        t->EsperaBloqueio = true;
        const Valor servidor = BD().FB_DataHoraServidor(*q);
        if (!t->inicie()) {
            MostreMensagem(QStringLiteral("ERRO SQL/COMMIT ao registrar BAIXA de CONTA-CLIENTE."));
            return false;
        }
        int64_t perdido = 0;
        QList<int64_t> tomadosAgora;
        for (int64_t d : pendentes) {
            GraveLogBaixaPV(chave, QStringLiteral("INDEXFIELD= ") + QString::number(d));
            frmMain().SystemLog(QStringLiteral("INDEXFIELD= ") + QString::number(d));
            if (passoBaixaPreVenda()) passoBaixaPreVenda()(d);
            q->feche();
            if (completa) {
                q->definaSQL(QStringList{
                    QStringLiteral("update DOCAUX_MAIN set STATUS=9, INDEXFIELD_CUPOM=:CUPOM, NUMERO_ECF=:NUMERO_ECF,"),
                    QStringLiteral("  DATAHORA_FECHAMENTO=:FECHAMENTO, COO=:COO, NUMEROSERIE_ECF=:SERIE, VENDEDOR=:VENDEDOR"),
                    QStringLiteral("where TIPO='0' and INDEXFIELD=:INDEXFIELD and STATUS=0"),
                });
                q->parametro(QStringLiteral("FECHAMENTO"), servidor);
                q->parametro(QStringLiteral("VENDEDOR"), vendedor);
            } else {
                q->definaSQL(QStringList{
                    QStringLiteral("update DOCAUX_MAIN"), QStringLiteral("set INDEXFIELD_CUPOM = :CUPOM,"),
                    QStringLiteral("    COO = :COO,"), QStringLiteral("    NUMERO_ECF = :NUMERO_ECF,"),
                    QStringLiteral("    NUMEROSERIE_ECF = :SERIE"), QStringLiteral("where TIPO = '0'"),
                    QStringLiteral("  and INDEXFIELD = :INDEXFIELD"),
                    QStringLiteral("  and (INDEXFIELD_CUPOM = 0 or INDEXFIELD_CUPOM is null)"),
                });
            }
            q->parametro(QStringLiteral("CUPOM"), chave);
            q->parametro(QStringLiteral("NUMERO_ECF"), c.leia<"IDCOPIA">());
            q->parametro(QStringLiteral("COO"), c.leia<"NUMERO_COO">());
            q->parametro(QStringLiteral("SERIE"), frmMain().NumeroSerieECF.left(20));
            q->parametro(QStringLiteral("INDEXFIELD"), d);
            RegistreSQLDebugFicha(*q);
            if (!q->execute()) {
                // Another till's settlement of the same document was under way: see who has it.
                perdido = d;
                break;
            }
            if (q->linhasAfetadas() == 1) continue;
            const SituacaoPreVenda s = leiaSituacaoPreVenda(*q, d);
            // Settled by this very coupon before (a closing finished by the recovery).
            if (s.existe && s.cupom == chave) continue;
            tomadosAgora << d;
        }
        if (perdido == 0) {
            if (t->confirme()) {
                tomados << tomadosAgora;
                return true;
            }
            t->desfaca();
            GraveLogBaixaPV(chave, QStringLiteral("ERRO SQL/COMMIT ao registrar BAIXA de CONTA-CLIENTE."));
            frmMain().SystemLog(QStringLiteral("ERRO SQL/COMMIT ao registrar BAIXA de CONTA-CLIENTE."));
            MostreMensagem(QStringLiteral("ERRO SQL/COMMIT ao registrar BAIXA de CONTA-CLIENTE."));
            return false;
        }
        t->desfaca();
        const SituacaoPreVenda s = situacaoPreVenda(perdido);
        const bool aberto = s.existe && ((s.status == 0 && completa) || (s.cupom == 0 && !completa));
        if (aberto && ++conflitos <= NovasTentativas) continue;
        if (!s.existe || aberto) {
            const QString n = QString::number(perdido);
            GraveLogBaixaPV(chave, QStringLiteral("ROLLBACK: ERRO SQL ao registrar BAIXA da CONTA-CLIENTE número: ") + n);
            frmMain().SystemLog(QStringLiteral("ROLLBACK: ERRO SQL ao registrar BAIXA da CONTA-CLIENTE número: ") + n);
            MostreMensagem(QStringLiteral("ERRO SQL ao registrar BAIXA da CONTA-CLIENTE número ") + n);
            return false;
        }
        pendentes.removeAll(perdido);
        if (s.cupom != chave) tomados << perdido;
    }
    return false;
}

// The operator learns which documents another coupon had settled: their items were sold twice.
void avisePreVendasTomadas(const QList<int64_t>& tomados, int32_t chave) {
    for (int64_t d : tomados) {
        const SituacaoPreVenda s = situacaoPreVenda(d);
        const QString texto = MensagemPreVendaJaBaixada(d, s.coo, s.terminal);
        GraveLogBaixaPV(chave, texto);
        frmMain().SystemLog(texto);
        MostreMensagem(texto);
    }
}

}  // namespace

void instalePassoBaixaPreVenda(std::function<void(int64_t)> passo) { passoBaixaPreVenda() = std::move(passo); }

QString MensagemPreVendaJaBaixada(int64_t documento, int32_t coo, int32_t terminal) {
    return QStringLiteral("ATENÇÃO\r\rA CONTA-CLIENTE número ") + QString::number(documento) +
           QStringLiteral(" já havia sido baixada pelo cupom fiscal nº ") + QString::number(coo) +
           QStringLiteral(" do PDV ") + QString::number(terminal) +
           QStringLiteral("!\rSeus itens foram vendidos também neste cupom. Informe ao gerente responsável!");
}

void GraveLogBaixaPV(int32_t chave, const QString& texto) {
    const EstadoMain& m = frmMain();
    const QString arquivo = caminho(m.PastaLog, QStringLiteral("PREVENDA_RegistreBaixaPV_") + IntToStrZeros(12, chave) +
                                                    QStringLiteral(".LOG"));
    if (texto.isEmpty()) {
        if (QFile::exists(arquivo)) ApagueArquivo(arquivo);
        return;
    }
    if (!QFile::exists(caminho(m.PastaPrograma, QStringLiteral("DEBUG_COMANDA.ON")))) return;
    anexeLinhaNomeExato(arquivo, ReturnDataAtual() + ' ' + ReturnHoraAtual() + ' ' + m.VersaoSistema +
                                     QStringLiteral(" : ") + texto);
}

bool PREVENDA_RegistreBaixaPV(const RegCupom& cabecalho, const QList<int64_t>& preVendas,
                              const QList<int64_t>& ativas) {
    const int32_t chave = cabecalho.chave();
    const bool conectado = frmMain().BDServerConectado;
    GraveLogBaixaPV(chave, QStringLiteral("frmMain.FB_Server_Ativo: ") + (conectado ? u'T' : u'F'));
    if (!conectado) return false;
    QList<int64_t> lista = preVendas;
    GraveLogBaixaPV(chave, QStringLiteral("PVsEmitidos.Count 01: ") + QString::number(lista.size()));
    if (lista.size() > 1) {
        lista = ativas;
        GraveLogBaixaPV(chave, QStringLiteral("PVsEmitidos.Count 02: ") + QString::number(lista.size()));
    }
    if (lista.isEmpty()) return true;
    lista = documentosAtuais(lista);
    if (!frmMain().ModoDFe() && lista.size() > 1) lista = mescleDocumentos(lista, chave);
    QList<int64_t> tomados;
    if (!baixeDocumentos(lista, cabecalho, true, vendedorBackOffice(cabecalho), tomados)) return false;
    avisePreVendasTomadas(tomados, chave);
    return tomados.isEmpty();
}

bool RegistreBaixaFichasServidor(const RegCupom& cabecalho, const QList<int64_t>& ativas) {
    if (!frmMain().BDServerConectado) return false;
    if (ativas.isEmpty()) return true;
    QList<int64_t> tomados;
    if (!baixeDocumentos(ativas, cabecalho, false, 0, tomados)) return false;
    avisePreVendasTomadas(tomados, cabecalho.chave());
    return tomados.isEmpty();
}

// Every quote closed in one transaction, the values bound.
bool HABILIS_BaixeOrcamentosDoCupom(const RegCupom& cabecalho, const QList<int64_t>& orcamentos) {
    QList<int64_t> grids;
    for (int64_t grid : orcamentos)
        if (grid > 0) grids << grid;
    if (grids.isEmpty()) return false;
    Transacao t(&BD().IB_ConnectionSERVER);
    bool ok = t.inicie();
    for (int64_t grid : grids) {
        if (!ok) break;
        Consulta q(&BD().IB_ConnectionSERVER, &t);
        q.definaSQL(QStringLiteral("update HABILIS_ORCAMENTO set INDEXFIELD_CUPOM_MAIN = :CUPOM, STATUS = 'F' where GRID = :GRID"));
        q.parametro("CUPOM", cabecalho.chave());
        q.parametro("GRID", grid);
        ok = q.execute();
    }
    if (ok && t.confirme()) return true;
    t.desfaca();
    TfrmMyTimerDialog::MostreDialogo(
        QStringLiteral("ATENÇÃO"),
        QStringLiteral("ATENÇÃO\r\rErro SQL ao atualizar o status do(s) orçamento(s) processado(s)."), bdOk, mrOk, 0, 0, 0);
    return false;
}
