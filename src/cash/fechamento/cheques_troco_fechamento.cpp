#include "cash/fechamento/cheques_troco_fechamento.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "data/bd.h"
#include "data/records/layouts_cheques_troco.h"
#include "data/records/layouts_cupom.h"
#include "data/records/layouts_vale_frete.h"
#include "data/records/registros_ordenados.h"

#include <memory>

namespace {

using ArquivoPtr = std::unique_ptr<ArquivoRegistros>;

ArquivoPtr abraLeitura(const QString& pasta, const char* nome, int tamanho) {
    return abraArquivoRegistros(caminho(pasta, QString::fromLatin1(nome)), tamanho, ModoAbertura::Leitura);
}

template <class L>
bool busque(const ArquivoPtr& a, int32_t chave, Registro<L>& r) {
    return a && chave > 0 && BusqueRegistroPorChave(*a, chave, r) >= 0;
}

const QString InsiraChequeTroco = QStringLiteral(
    "insert into FECHAMENTOCAIXA_CHEQUESTROCO (COD_CAIXA, NOMEBANCO, BANCO, VALOR, NUMERO_CHEQUE, "
    "COD_CHEQUESTROCO_MAIN, EMISSAO, TIPO_UTILIZACAO, COD_TIPO_UTILIZACAO, DOCUMENTO) values (:COD_CAIXA, "
    ":NOMEBANCO, :BANCO, :VALOR, :NUMERO_CHEQUE, :COD_CHEQUESTROCO_MAIN, :EMISSAO, :TIPO_UTILIZACAO, "
    ":COD_TIPO_UTILIZACAO, :DOCUMENTO)");

bool insiraCheque(Consulta& q, int32_t turno, const RegChequeTroco& cheque, Valor valor, int tipo, int32_t codigo,
                  const QString& documento) {
    q.definaSQL(InsiraChequeTroco);
    q.parametro(QStringLiteral("COD_CAIXA"), turno);
    q.parametro(QStringLiteral("NOMEBANCO"), cheque.leia<"NOMEBANCO">());
    q.parametro(QStringLiteral("BANCO"), cheque.leia<"BANCO">());
    q.parametro(QStringLiteral("VALOR"), valor);
    q.parametro(QStringLiteral("NUMERO_CHEQUE"), cheque.leia<"NUMERO_CHEQUE">());
    q.parametro(QStringLiteral("COD_CHEQUESTROCO_MAIN"), cheque.chave());
    q.parametro(QStringLiteral("EMISSAO"), cheque.leia<"EMISSAO">());
    q.parametro(QStringLiteral("TIPO_UTILIZACAO"), tipo);
    q.parametro(QStringLiteral("COD_TIPO_UTILIZACAO"), codigo);
    q.parametro(QStringLiteral("DOCUMENTO"), documento);
    return BD().FB_ExecSQL_SQL(q);
}

}  // namespace

bool ListeValesFreteCaixa(int32_t turno, QStringList& lista) {
    lista.clear();
    EstadoMain& e = frmMain();
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    ArquivoPtr a = abraArquivoRegistros(caminho(e.PastaPDV, QStringLiteral("W6169123A.DAT")), LayoutValeFrete::Tamanho,
                                        ModoAbertura::Leitura, &falha);
    if (!a) return falha == FalhaAbertura::Ausente;
    const int64_t n = a->quantidade();
    if (n < 0) return false;
    e.ProcessandoAbrir(QString::fromUtf8("Processando vales-frete, aguarde..."));
    Registro<LayoutValeFrete> r;
    // A record that cannot be read is passed over, and the list told as not whole.
    bool inteira = true;
    for (int64_t p = 0; p < n; ++p) {
        const bool lido = a->posicione(p) && a->leia(r.dados());
        inteira = inteira && lido;
        if (lido && !r.leia<"DELETED">() && r.leia<"CODIGO_CAIXA">() == turno) lista << QString::number(r.chave());
        e.ProcessandoProgresso(int((p + 1) * 100 / n));
    }
    e.ProcessandoFechar();
    return inteira;
}

void RegistreChequesTrocoFechamento(int32_t turno) {
    EstadoMain& e = frmMain();
    e.ProcessandoAbrir(QString::fromUtf8("Registrando informações de cheques-troco, aguarde..."));
    struct FecheJanela {
        ~FecheJanela() { frmMain().ProcessandoFechar(); }
    } fecheJanela;
    TBD& bd = BD();
    ConsultaPtr q, leitura;
    TransacaoPtr t;
    bd.FB_CriarQueryServer(q, t);
    if (!q || !t) return;
    leitura = std::make_unique<Consulta>(nullptr, t.get());
    if (!bd.FB_StartTransaction(*t)) return;
    const auto falhe = [&](const QString& mensagem) {
        MostreInformacao(mensagem);
        bd.FB_ROLLBACK(*t);
    };
    q->definaSQL(QStringLiteral("select DATA_FECHAMENTO from CAIXAS_TOTAL where INDEXFIELD = :INDEXFIELD"));
    q->parametro(QStringLiteral("INDEXFIELD"), turno);
    if (bd.FB_OpenQuery(*q) && !q->eof()) {
        if (q->campo("DATA_FECHAMENTO").inteiro() > 0) {
            bd.FB_ROLLBACK(*t);
            return;
        }
        q->definaSQL(QStringLiteral("delete from FECHAMENTOCAIXA_CHEQUESTROCO where COD_CAIXA = :COD_CAIXA"));
        q->parametro(QStringLiteral("COD_CAIXA"), turno);
        if (!bd.FB_ExecSQL_SQL(*q)) {
            falhe(QString::fromUtf8("Falha na exclusão dos registros temporários de utilização de cheques-troco!"));
            return;
        }
    }
    const QString falhaGravacao = QString::fromUtf8(
        "Falha na gravação dos registros de utilização de cheques-troco na tabela FECHAMENTOCAIXA_CHEQUESTROCO!");
    ArquivoPtr trocos = abraLeitura(e.PastaPDV, "W6169123A.TRC", LayoutTrocoValeFrete::Tamanho);
    ArquivoPtr cheques = abraLeitura(e.PastaDados, "W6169124.DAT", RegChequeTroco::Tamanho);
    ArquivoPtr cupons = abraLeitura(e.PastaPDV, "CUPOM.DAT", RegCupom::Tamanho);
    ArquivoPtr usos = abraLeitura(e.PastaDados, "W6169124A.USO", LayoutUsoChequeTrocoFrete::Tamanho);
    ArquivoPtr documentos = abraLeitura(e.PastaPDV, "W6169123A.VF", LayoutDocumentoValeFrete::Tamanho);
    ArquivoPtr vales = abraLeitura(e.PastaPDV, "W6169123A.DAT", LayoutValeFrete::Tamanho);

    // Change of the freight-voucher receipts.
    QStringList listaVales;
    ListeValesFreteCaixa(turno, listaVales);
    for (int i = 0; i < listaVales.size() && trocos; ++i) {
        const int32_t vale = listaVales[i].toInt();
        Registro<LayoutTrocoValeFrete> troco;
        const int64_t n = trocos->quantidade();
        for (int32_t p = BusqueRegistroPorChave(*trocos, vale, troco); p >= 0 && p < n; ++p) {
            if (!trocos->posicione(p) || !trocos->leia(troco.dados()) || troco.chave() != vale) break;
            if (troco.leia<"DELETED">() || troco.leia<"TIPO">() != 2) continue;
            RegChequeTroco cheque;
            if (!busque(cheques, troco.leia<"CHEQUE_TROCO">(), cheque)) continue;
            int32_t documento = 0;
            Registro<LayoutUsoChequeTrocoFrete> uso;
            Registro<LayoutValeFrete> registroVale;
            Registro<LayoutDocumentoValeFrete> doc;
            if (busque(usos, cheque.chave(), uso) && vales && vales->posicione(uso.leia<"PROCESSO">()) &&
                vales->leia(registroVale.dados()) && !registroVale.leia<"DELETED">() &&
                busque(documentos, registroVale.chave(), doc))
                documento = doc.leia<"NUMERO">();
            if (!insiraCheque(*q, turno, cheque, troco.leia<"VALOR">(), 1, vale,
                              QStringLiteral("CFRT ") + QString::number(documento))) {
                falhe(falhaGravacao);
                return;
            }
        }
        e.ProcessandoProgresso(int((i + 1) * 100 / listaVales.size()));
    }

    // Change of the sales.
    leitura->definaSQL(QStringLiteral("select INDEXFIELD, COD_AUX_TIPOTROCO, VALOR from CUPOM_TROCO where COD_CAIXA = "
                                      ":COD_CAIXA and COD_TIPO_TROCO = :COD_TIPO_TROCO"));
    leitura->parametro(QStringLiteral("COD_CAIXA"), turno);
    leitura->parametro(QStringLiteral("COD_TIPO_TROCO"), 1);
    if (bd.FB_OpenQuery(*leitura)) {
        const int total = leitura->totalLinhas();
        int linha = 0;
        for (; !leitura->eof(); leitura->proximo()) {
            ++linha;
            RegChequeTroco cheque;
            if (!busque(cheques, leitura->campo("COD_AUX_TIPOTROCO").inteiro(), cheque)) continue;
            const int32_t chaveCupom = leitura->campo("INDEXFIELD").inteiro();
            RegCupom cupom;
            const int32_t coo = busque(cupons, chaveCupom, cupom) ? cupom.leia<"NUMERO_COO">() : 0;
            if (!insiraCheque(*q, turno, cheque, leitura->campo("VALOR").valor(), 0, chaveCupom,
                              QStringLiteral("COO ") + QString::number(coo))) {
                falhe(falhaGravacao);
                return;
            }
            if (total > 0) e.ProcessandoProgresso(linha * 100 / total);
        }
    }

    // Change of the value exchanges.
    leitura->definaSQL(QStringList{
        QStringLiteral("Select TROCA_VALORES_MAIN.INDEXFIELD,"), QStringLiteral("       TROCA_VALORES_TROCO.VALOR,"),
        QStringLiteral("       TROCA_VALORES_TROCO.IDX_ORIGEM"),
        QStringLiteral("from TROCA_VALORES_TROCO inner join TROCA_VALORES_MAIN"),
        QStringLiteral("  on TROCA_VALORES_TROCO.TROCA_VALORES_MAIN_ID = TROCA_VALORES_MAIN.INDEXFIELD"),
        QStringLiteral("where TROCA_VALORES_MAIN.COD_CAIXA = :COD_CAIXA"),
        QStringLiteral("  and TROCA_VALORES_TROCO.TIPO_ORIGEM = :TIPO_ORIGEM"),
        QStringLiteral("order by TROCA_VALORES_MAIN.COD_CAIXA,"), QStringLiteral("         TROCA_VALORES_TROCO.SEQ")});
    leitura->parametro(QStringLiteral("COD_CAIXA"), turno);
    leitura->parametro(QStringLiteral("TIPO_ORIGEM"), 1);
    if (bd.FB_OpenQuery(*leitura)) {
        for (; !leitura->eof(); leitura->proximo()) {
            RegChequeTroco cheque;
            if (!busque(cheques, leitura->campo("IDX_ORIGEM").inteiro(), cheque)) continue;
            const int32_t troca = leitura->campo("INDEXFIELD").inteiro();
            if (!insiraCheque(*q, turno, cheque, leitura->campo("VALOR").valor(), 2, troca,
                              QStringLiteral("TV ") + QString::number(troca))) {
                falhe(falhaGravacao);
                return;
            }
        }
    }
    leitura->feche();
    if (!bd.FB_COMMIT(*t)) {
        MostreMensagem(QStringLiteral("ERRO SQL/COMMIT ao registrar cheques-troco utilizados."));
        bd.FB_ROLLBACK(*t);
    }
}
