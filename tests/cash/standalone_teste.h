#pragma once
// What a till's flush of off-line sales takes from the coupon area and the PDV server, as the
// cash tests stand it in: the server answers as told, the check numbers are plain sums of the
// new code with the shift (header) or the item's number, and a stored coupon is read from its
// header row and its first payment.
#include "closing/caixas/vendas_standalone.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"

inline int32_t CodigoVerificacaoCupomTeste(int32_t codigo, int32_t turno) { return codigo * 7 + turno; }
inline int32_t CodigoVerificacaoItemTeste(int32_t codigo, int32_t item) { return codigo * 3 + item; }

inline ServicosVendasStandAlone VendasStandAloneTeste(const bool* servidorOnLine, int* solicitacoes) {
    ServicosVendasStandAlone s;
    s.ServidorOnLine = [servidorOnLine] { return *servidorOnLine; };
    s.SoliciteFlushStandAlone = [solicitacoes] { ++*solicitacoes; };
    s.CodigoVerificacaoCupom = [](Consulta&, int32_t codigo, int32_t turno) {
        return CodigoVerificacaoCupomTeste(codigo, turno);
    };
    s.CodigoVerificacaoItemCupom = [](Consulta& linha, int32_t codigo) {
        return CodigoVerificacaoItemTeste(codigo, linha.campo("NUMERO_ITEM").inteiro());
    };
    s.LeiaCupomServidor = [](int32_t codigo, RegCupom& c) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral("select m.COD_CAIXA, m.TOTAL, m.CANCELADO, p.FORMAPG_COD, p.VALOR from CUPOM_MAIN m "
                                    "left join CUPOM_PGTO p on p.INDEXFIELD_CUPOM_MAIN = m.INDEXFIELD and p.SEQ = 1 "
                                    "where m.INDEXFIELD = :K"));
        q->parametro("K", codigo);
        if (!q->abra() || q->eof()) return false;
        c = RegCupom();
        c.grave<"INDEXFIELD">(codigo);
        c.grave<"COD_CAIXA">(q->campo("COD_CAIXA").inteiro());
        c.grave<"TOTAL">(q->campo("TOTAL").valor());
        c.grave<"CANCELADO">(q->campo("CANCELADO").texto() == QLatin1String("T"));
        for (int i = 0; i < 4; ++i) c.grave<"FORMAPG_COD">(-1, i);
        c.grave<"FORMAPG_COD">(q->campo("FORMAPG_COD").inteiro(), 0);
        c.grave<"VALOR">(q->campo("VALOR").valor(), 0);
        return true;
    };
    return s;
}
