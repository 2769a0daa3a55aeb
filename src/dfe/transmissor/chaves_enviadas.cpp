#include "dfe/transmissor/chaves_enviadas.h"

#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "dfe/spooler/fila_spooler.h"
#include "dfe/transmissor/respostas_sefaz.h"

#include <QRegularExpression>

QString DFe_ChaveDaLinha(const DadosDFe& d) {
    const QString guardada = d.CHAVE_ACESSO.trimmed();
    if (guardada.size() == 44) return guardada;
    const QString doPedido = ChaveDocumentoSefaz(d.XML_PEDIDO);
    if (!doPedido.isEmpty() || d.NUMERONF <= 0) return doPedido;
    QString completada;
    DFe_PreenchaNumeroXML(d.XML_PEDIDO, d.NUMERONF, completada);
    return completada.size() == 44 ? completada : QString();
}

QString DFe_ChaveDaDuplicidade(const QString& xMotivo) {
    static const QRegularExpression chave(QStringLiteral("\\[chNFe:\\s*(\\d{44})\\s*\\]"));
    return chave.match(xMotivo).captured(1);
}

std::vector<DadosDFe> DFe_OutrosDocumentosDaChave(const QString& chave, int32_t excetoId) {
    std::vector<DadosDFe> r;
    if (chave.size() != 44) return r;
    std::vector<int32_t> ids;
    {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral("select INDEXFIELD from DFE_MAIN where MODELO = :MODELO and SERIE = :SERIE and "
                                    "NUMERONF = :NUMERO and INDEXFIELD <> :EXCETO and STATUS not in (0, 10, 11, 1000, "
                                    "1002, 1004) order by INDEXFIELD"));
        q->parametro(QStringLiteral("MODELO"), chave.mid(20, 2).toInt());
        q->parametro(QStringLiteral("SERIE"), chave.mid(22, 3).toInt());
        q->parametro(QStringLiteral("NUMERO"), chave.mid(25, 9).toInt());
        q->parametro(QStringLiteral("EXCETO"), excetoId);
        if (!BD().FB_OpenQuery(*q)) {
            t->desfaca();
            return r;
        }
        for (; !q->eof(); q->proximo()) ids.push_back(q->campo(QStringLiteral("INDEXFIELD")).inteiro());
        q->feche();
        t->confirme();
    }
    for (int32_t id : ids) {
        DadosDFe d;
        if (DFe_RetorneDados(id, d) && DFe_ChaveDaLinha(d) == chave) r.push_back(d);
    }
    return r;
}

bool DFe_JanelaRespostaSefazAberta(bool enviado, qint64 idadeS, int janelaS) {
    if (!enviado) return false;
    return idadeS < 0 || idadeS < janelaS;
}
