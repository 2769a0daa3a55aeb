#include "payment/troca/exportacao_troca_valores.h"

#include "cash/exportacao/linha_exportacao.h"
#include "common/calendario.h"
#include "common/ordenacao.h"
#include "common/valores.h"
#include "data/bd.h"
#include "registry/employees/funcionarios.h"

namespace {

QString inteiroTroca(Consulta& q, const char* coluna) {
    return QString::number(q.campo(QString::fromLatin1(coluna)).inteiro64());
}
QString textoTroca(Consulta& q, const char* coluna) {
    return q.campo(QString::fromLatin1(coluna)).texto().trimmed();
}

}  // namespace

bool ListeTrocasValores(int32_t turno, QStringList& linhas) {
    linhas.clear();
    if (turno <= 0) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!q) return false;
    q->definaSQL(QStringLiteral(
        "select 1 as TIPO, M.COD_CAIXA, R.TROCA_VALORES_MAIN_ID, M.DATA_MOVIMENTO, M.HORA_MOVIMENTO, "
        "M.RESPONSAVEL_CODPEMU, M.CLIENTES_MAIN_ID, R.SEQ, R.FORMAPG_MAIN_ID, R.FORMAPG_MAIN_CODIGO, "
        "R.FORMAPG_MAIN_CODPEMU, R.VALOR, R.TIPO_ORIGEM, R.IDX_ORIGEM from TROCA_VALORES_MAIN M "
        "inner join TROCA_VALORES_RECEBIMENTOS R on M.INDEXFIELD = R.TROCA_VALORES_MAIN_ID where M.COD_CAIXA = :C1 "
        "union all "
        "select 2 as TIPO, M.COD_CAIXA, R.TROCA_VALORES_MAIN_ID, M.DATA_MOVIMENTO, M.HORA_MOVIMENTO, "
        "M.RESPONSAVEL_CODPEMU, M.CLIENTES_MAIN_ID, R.SEQ, R.FORMAPG_MAIN_ID, R.FORMAPG_MAIN_CODIGO, "
        "R.FORMAPG_MAIN_CODPEMU, R.VALOR, R.TIPO_ORIGEM, R.IDX_ORIGEM from TROCA_VALORES_MAIN M "
        "inner join TROCA_VALORES_TROCO R on M.INDEXFIELD = R.TROCA_VALORES_MAIN_ID where M.COD_CAIXA = :C2 "
        "order by 3, 1, 8"));
    q->parametro(QStringLiteral("C1"), turno);
    q->parametro(QStringLiteral("C2"), turno);
    if (!BD().FB_OpenQuery(*q) || q->eof()) return false;
    QStringList lidas;
    int64_t anterior = 0;
    int32_t dia = 0, minutos = 0;
    for (; !q->eof(); q->proximo()) {
        const int64_t troca = q->campo(QStringLiteral("TROCA_VALORES_MAIN_ID")).inteiro64();
        if (troca != anterior) {
            dia = q->campo(QStringLiteral("DATA_MOVIMENTO")).inteiro();
            minutos = q->campo(QStringLiteral("HORA_MOVIMENTO")).inteiro();
            lidas << (LinhaExportacao(QStringLiteral("55"))
                      << "00" << inteiroTroca(*q, "COD_CAIXA") << QString::number(troca) << QString::number(dia)
                      << QString::number(minutos) << inteiroTroca(*q, "RESPONSAVEL_CODPEMU")
                      << inteiroTroca(*q, "CLIENTES_MAIN_ID"))
                         .texto();
        }
        const int tipo = q->campo(QStringLiteral("TIPO")).inteiro();
        const QString valor = ValorToTexto(q->campo(QStringLiteral("VALOR")).valor());
        lidas << (LinhaExportacao(QStringLiteral("55"))
                  << (tipo == 1 ? "01" : "02") << inteiroTroca(*q, "COD_CAIXA") << QString::number(troca)
                  << inteiroTroca(*q, "SEQ") << inteiroTroca(*q, "FORMAPG_MAIN_CODIGO")
                  << inteiroTroca(*q, "FORMAPG_MAIN_CODPEMU") << valor << inteiroTroca(*q, "TIPO_ORIGEM")
                  << inteiroTroca(*q, "IDX_ORIGEM"))
                     .texto();
        if (tipo == 2 && q->campo(QStringLiteral("TIPO_ORIGEM")).inteiro() == 1)
            lidas << (LinhaExportacao(QStringLiteral("55"))
                      << "03" << inteiroTroca(*q, "COD_CAIXA") << QString::number(troca) << "0" << "0"
                      << inteiroTroca(*q, "RESPONSAVEL_CODPEMU") << inteiroTroca(*q, "TIPO_ORIGEM")
                      << inteiroTroca(*q, "IDX_ORIGEM") << ValorToTextoLivre(DiaSerialMinutosToSegundos(dia, minutos))
                      << valor << QString::number(dia))
                         .assinada();
        anterior = troca;
    }
    q->feche();
    q->definaSQL(QStringLiteral(
        "select INDEXFIELD, TROCA_VALORES_MAIN_ID, CAIXA_MAIN_ID, BANCO, AGENCIA, CONTA, NUMERO_CHEQUE, VALOR, NOME, "
        "TELEFONE, ENDERECO, CODIGO_TRANSACAO, VEICULO, PLACA, CPFCNPJ_EMISSOR, AUTORIZADO_POR, CMC7 from "
        "TROCA_VAL_CHEQUES_RECEBIDOS where CAIXA_MAIN_ID = :C"));
    q->parametro(QStringLiteral("C"), turno);
    if (!BD().FB_OpenQuery(*q)) return false;
    for (; !q->eof(); q->proximo()) {
        int32_t autorizou = 0;
        RegFuncionario f;
        const int32_t indice = q->campo(QStringLiteral("AUTORIZADO_POR")).inteiro();
        if (indice > 0 && ReturnFuncionario_ByIndex(f, indice)) autorizou = f.leia<"CODIGOPEMU">();
        lidas << (LinhaExportacao(QStringLiteral("55"))
                  << "04" << inteiroTroca(*q, "CAIXA_MAIN_ID") << inteiroTroca(*q, "TROCA_VALORES_MAIN_ID")
                  << textoTroca(*q, "BANCO") << textoTroca(*q, "AGENCIA") << textoTroca(*q, "CONTA")
                  << textoTroca(*q, "NUMERO_CHEQUE") << ValorToTexto(q->campo(QStringLiteral("VALOR")).valor())
                  << textoTroca(*q, "NOME") << textoTroca(*q, "TELEFONE") << textoTroca(*q, "ENDERECO")
                  << textoTroca(*q, "CODIGO_TRANSACAO") << textoTroca(*q, "VEICULO") << textoTroca(*q, "PLACA")
                  << textoTroca(*q, "CPFCNPJ_EMISSOR") << QString::number(autorizou) << textoTroca(*q, "CMC7"))
                     .texto();
    }
    // Grouped by shift and exchange, the sub-records of an exchange in their order.
    Sort_TXTFile(QChar(SeparadorExportacao), lidas, QStringLiteral("0,2,3,1"), true, 30, 8);
    linhas = lidas;
    return true;
}
