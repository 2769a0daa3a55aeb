#include "coupon/cupons_cancelados.h"

#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "registry/employees/funcionarios.h"

namespace {

QString numeroCupomCancelado(int32_t cupom) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("SELECT NUMERO_COO FROM CUPOM_MAIN WHERE INDEXFIELD = :K"));
    q->parametro("K", cupom);
    if (!q->abra() || q->eof()) return QStringLiteral("N/D");
    return QString::number(q->campo("NUMERO_COO").inteiro());
}

}  // namespace

bool RegistreCupomCancelado(const CupomCancelado& c) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    const int32_t chave = BD().FB_ProximoGenID(*q, QStringLiteral("CUPOM_CANCELADO_G1"));
    q->definaSQL(QStringLiteral(
        "INSERT INTO CUPOM_CANCELADO (INDEXFIELD, RESPONSAVEL_CANCELAMENTO_CODPEM, DATAHORA_CANCELAMENTO, IDCOPIA, "
        "NUM_SERIE_ECF, INDEXFIELD_CUPOM, COD_CAIXA, VALOR, MOTIVO_CANCELAMENTO, OBS, CLIENTE_NOME, CPFCNPJ, "
        "NUMERO_ITEM, NOME_MAQUINA) VALUES (:INDEXFIELD, :RESPONSAVEL, :DATAHORA, :IDCOPIA, :SERIE, :CUPOM, :CAIXA, "
        ":VALOR, :MOTIVO, :OBS, :CLIENTE, :CPFCNPJ, 0, :MAQUINA)"));
    q->parametro("INDEXFIELD", chave);
    q->parametro("RESPONSAVEL", c.responsavelCodigoPemu);
    q->parametro("DATAHORA", c.dataHora.parteInteira());
    q->parametro("IDCOPIA", c.terminal);
    q->parametro("SERIE", c.numeroSerieECF);
    q->parametro("CUPOM", c.cupom);
    q->parametro("CAIXA", c.caixa);
    q->parametro("VALOR", c.valor);
    q->parametro("MOTIVO", c.motivo.trimmed());
    q->parametro("OBS", c.observacao.trimmed());
    q->parametro("CLIENTE", c.clienteNome.trimmed().left(50));
    q->parametro("CPFCNPJ", ReturnSoDigitos(c.cpfCnpj));
    q->parametro("MAQUINA", c.nomeMaquina.left(30));
    return chave > 0 && BD().FB_EXECSQLPROTECTED_Query(*q, *t) && q->linhasAfetadas() == 1;
}

void RelacioneCuponsCancelados(int32_t caixa, QStringList& lista, int largura) {
    lista.clear();
    EstadoMain& m = frmMain();
    if (!m.BDServerConectado) return;
    m.ProcessandoAbrir(QStringLiteral("Lendo cupons cancelados..."));
    QStringList indices, codigosPemu, codigos, nomes;
    ListeFuncionarios(true, indices, codigosPemu, codigos, nomes);
    const auto w = [largura](int p) { return CalculePercentual(largura, p); };
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select * from CUPOM_CANCELADO where COD_CAIXA = :COD_CAIXA order by INDEXFIELD_CUPOM"));
    q->parametro("COD_CAIXA", caixa);
    int quantidade = 0;
    Valor total;
    if (q->abra()) {
        for (; !q->eof(); q->proximo()) {
            const qsizetype i = codigosPemu.indexOf(QString::number(q->campo("RESPONSAVEL_CANCELAMENTO_CODPEM").inteiro()));
            const QString operador = i < 0 ? QStringLiteral("N/D") : codigos.value(i);
            const Valor valor = q->campo("VALOR").valor();
            const QString linha = AlinheTextoEsquerda(numeroCupomCancelado(q->campo("INDEXFIELD_CUPOM").inteiro()), w(12)) +
                                  " " + AlinheTextoEsquerda(operador, w(6)) + " " +
                                  AlinheTextoEsquerda(QString::number(q->campo("IDCOPIA").inteiro()), w(6)) + " " +
                                  AlinheTextoDireita(ValorToTexto(valor), w(19)) + "  " +
                                  q->campo("MOTIVO_CANCELAMENTO").texto().trimmed();
            lista << AlinheTextoEsquerda(linha, largura);
            ++quantidade;
            total += valor;
        }
    }
    if (quantidade == 0) {
        lista << CentralizeTexto(QStringLiteral("NENHUM CUPOM FOI CANCELADO"), largura);
        m.ProcessandoFechar();
        return;
    }
    const QString traco = ReplicateTexto("-", largura);
    lista.prepend(traco);
    lista.prepend(AlinheTextoEsquerda("CUPOM", w(12)) + " " + AlinheTextoEsquerda("OP.", w(6)) + " " +
                  AlinheTextoEsquerda("ECF", w(6)) + " " + AlinheTextoDireita("VALOR R$", w(19)) + "  " +
                  AlinheTextoEsquerda("MOTIVO", w(largura == 48 ? 45 : 49)));
    lista << traco;
    const bool estreita = largura == 48 || largura == 56;
    lista << AlinheTextoEsquerda(QString::number(quantidade) + " " + (quantidade == 1 ? "CUPOM " : "CUPONS"),
                                 w(estreita ? 38 : 41)) +
                 AlinheTextoEsquerda(ValorToTexto(total), w(estreita ? 62 : 59));
    m.ProcessandoFechar();
}

void ExporteCuponsCancelados(int32_t caixa, QStringList& lista) {
    lista.clear();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    // This shift's rows only: later shifts are exported with their own.
    q->definaSQL(QStringList{"Select", "  *", "From", "  CUPOM_CANCELADO", "Where", "  COD_CAIXA = :COD_CAIXA"});
    q->parametro("COD_CAIXA", caixa);
    if (!q->abra()) return;
    const QChar fe(u'\u00FE');
    for (; !q->eof(); q->proximo()) {
        const QStringList valores{
            QString::number(q->campo("INDEXFIELD").inteiro()),
            QString::number(q->campo("INDEXFIELD_CUPOM").inteiro()),
            QString::number(q->campo("RESPONSAVEL_CANCELAMENTO_CODPEM").inteiro()),
            ValorToTextoLivre(q->campo("DATAHORA_CANCELAMENTO").valor()),
            QString::number(q->campo("IDCOPIA").inteiro()),
            q->campo("NUM_SERIE_ECF").texto().trimmed(),
            QString::number(q->campo("NUMERO_ITEM").inteiro()),
            q->campo("NOME_MAQUINA").texto().trimmed(),
            q->campo("TIPOITEM").texto().trimmed(),
            QString::number(q->campo("BICO_CODPEMU").inteiro()),
            QString::number(q->campo("PRODUTO_CODPEMU").inteiro()),
            ValorToTexto3Dec(q->campo("PRECO_VENDA").valor()),
            ValorToTexto3Dec(q->campo("QUANTIDADE").valor()),
            ValorToTexto(q->campo("VALOR").valor()),
            q->campo("MOTIVO_CANCELAMENTO").texto().trimmed(),
            q->campo("OBS").texto().trimmed(),
            q->campo("CLIENTE_NOME").texto().trimmed(),
            q->campo("CPFCNPJ").texto().trimmed(),
        };
        lista << QStringLiteral("þ44þ") + fe + valores.join(QString(fe) + fe);
    }
}

QString ReturnMotivoCancelamento(int32_t cupom) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringList{"select", "  MOTIVO_CANCELAMENTO,", "  OBS", "from", "  CUPOM_CANCELADO", "where",
                             "  INDEXFIELD_CUPOM = :INDEXFIELD_CUPOM"});
    q->parametro("INDEXFIELD_CUPOM", cupom);
    if (!q->abra() || q->eof()) return {};
    QString motivo = q->campo("MOTIVO_CANCELAMENTO").texto().trimmed();
    const QString obs = q->campo("OBS").texto().trimmed();
    if (!obs.isEmpty()) motivo += " (" + obs + ")";
    return motivo;
}
