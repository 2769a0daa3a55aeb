#include "pumps/exportacao_manutencoes.h"

#include "cash/exportacao/linha_exportacao.h"
#include "common/estado.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"

namespace {

QString colunaManutencao(Consulta& c, const char* coluna) { return c.campo(QString::fromLatin1(coluna)).texto(); }

}  // namespace

bool ExporteManutencoesCaixa(int32_t turno, QStringList& linhas) {
    linhas.clear();
    ConsultaPtr m, b, l;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(m, t);
    if (!m) return false;
    t->SomenteLeitura = true;
    BD().FB_CriarQueryServerNaTransacao(b, *t);
    BD().FB_CriarQueryServerNaTransacao(l, *t);
    m->definaSQL(QStringLiteral("select * from MANUTENCAOBOMBA_MAIN where COD_CAIXA = :COD_CAIXA and DELETED = 'F' "
                                "order by INDEXFIELD"));
    m->parametro(QStringLiteral("COD_CAIXA"), turno);
    if (!BD().FB_OpenQuery(*m)) {
        frmMain().BDLog(QStringLiteral("(ExporteManutencoesCaixa) ") + m->erro().texto(), false);
        return false;
    }
    QStringList todas;
    for (; !m->eof(); m->proximo()) {
        const int64_t manutencao = m->campo(QStringLiteral("INDEXFIELD")).inteiro64();
        LinhaExportacao b1(QStringLiteral("B1"));
        for (const char* c : {"INDEXFIELD", "INDEXFIELD_ULTIMOCUPOMEMITIDO", "DATA_LANCAMENTO", "HORA_LANCAMENTO",
                              "RESPONSAVEL_PEMU", "RESPONSAVEL", "NUMERO_LAUDO", "TECNICO_NOME", "TECNICO_CPF",
                              "INTERVENTORA_NOME", "INTERVENTORA_CNPJ"})
            b1 << colunaManutencao(*m, c);
        QStringList daManutencao{b1.texto()};
        b->feche();
        b->definaSQL(QStringLiteral("select * from MANUTENCAOBOMBA_BICOS where INDEXFIELD = :INDEXFIELD and "
                                    "DELETED = 'F' order by BICO_NUMEROLMC"));
        b->parametro(QStringLiteral("INDEXFIELD"), manutencao);
        if (!BD().FB_OpenQuery(*b)) {
            frmMain().BDLog(QStringLiteral("(ExporteManutencoesCaixa) ") + b->erro().texto(), false);
            return false;
        }
        for (; !b->eof(); b->proximo()) {
            LinhaExportacao b2(QStringLiteral("B2"));
            for (const char* c : {"BICO_INDEXFIELD", "BICO_CODIGOPEMU", "BICO_NUMEROLMC", "BICO_NUMEROBOMBA",
                                  "BICO_CODIGOPEMUCOMBUSTIVEL", "BICO_DESCRICAO", "ENCERRANTE_ANTERIOR",
                                  "ENCERRANTE_POSTERIOR", "DIFERENCA", "MOTIVO_INTERVENCAO", "JUSTIFICATIVA_DESC",
                                  "MEDIDAS_ADOTADAS_DESC"})
                b2 << colunaManutencao(*b, c);
            daManutencao << b2.texto();
            l->feche();
            l->definaSQL(QStringLiteral("select * from MANUTENCAOBOMBA_LACRES where INDEXFIELD = :INDEXFIELD and "
                                        "BICO_CODIGOPEMU = :BICO"));
            l->parametro(QStringLiteral("INDEXFIELD"), manutencao);
            l->parametro(QStringLiteral("BICO"), b->campo(QStringLiteral("BICO_CODIGOPEMU")).inteiro64());
            if (!BD().FB_OpenQuery(*l)) {
                frmMain().BDLog(QStringLiteral("(ExporteManutencoesCaixa) ") + l->erro().texto(), false);
                return false;
            }
            for (; !l->eof(); l->proximo()) {
                LinhaExportacao b3(QStringLiteral("B3"));
                b3 << colunaManutencao(*l, "BICO_CODIGOPEMU") << colunaManutencao(*l, "TIPO_LACRE")
                   << colunaManutencao(*l, "NUMERO_LACRE");
                daManutencao << b3.texto();
            }
        }
        // A maintenance that moved no nozzle tells the back office nothing it can book.
        if (daManutencao.size() > 1) todas += daManutencao;
    }
    linhas = todas;
    return !linhas.isEmpty();
}
