#include "coupon/cheques_devolvidos_recebidos.h"

#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"

namespace {

// The engine's answers to a second row with a unique key's values.
bool chaveDuplicadaRecebimento(const ErroBD& e) { return e.codigo == 335544665L || e.codigo == 335544349L; }

}  // namespace

int64_t RecebimentoChequeDevolvido::syncId() const {
    return int64_t(chave % 1000000) * 1000000 + segundos % 1000000;
}

QString ChaveFlagChequeDevolvido(int32_t banco, int32_t agencia, int64_t conta, int32_t numero) {
    return QStringLiteral("CHEQUE_DEVOLVIDO_RECEBIDO=") + IntToStrZeros(3, banco) + u'/' + IntToStrZeros(4, agencia) +
           u'/' + IntToStrZeros(10, conta) + u'/' + IntToStrZeros(6, numero);
}

GravacaoRecebimento GraveRecebimentoChequeDevolvido(RecebimentoChequeDevolvido& r) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryLocal(q, t);
    if (!q) return GravacaoRecebimento::FalhaTransacao;
    r.chave = BD().FB_ProximoGenID(*q, QStringLiteral("RECEB_CHQ_DEV_G1"));
    if (r.chave <= 0) return GravacaoRecebimento::SemChave;
    if (!t->inicie()) return GravacaoRecebimento::FalhaTransacao;
    // Looked again inside the transaction: another receipt may have been written since the list.
    q->definaSQL(QStringLiteral("SELECT FIRST 1 INDEXFIELD FROM RECEBIMENTO_CHEQUES_DEVOLVIDOS WHERE BANCO = :BANCO "
                                "AND AGENCIA = :AGENCIA AND CONTA = :CONTA AND NUM_CHEQUE = :NUM_CHEQUE"));
    q->parametro("BANCO", r.banco);
    q->parametro("AGENCIA", r.agencia);
    q->parametro("CONTA", Valor::deInteiro(r.conta));
    q->parametro("NUM_CHEQUE", r.numero);
    if (!q->abra()) {
        t->desfaca();
        return GravacaoRecebimento::FalhaGravacao;
    }
    const bool existe = !q->eof();
    q->feche();
    if (existe) {
        t->desfaca();
        return GravacaoRecebimento::JaRecebido;
    }
    q->definaSQL(QStringLiteral(
        "INSERT INTO RECEBIMENTO_CHEQUES_DEVOLVIDOS (INDEXFIELD, SYNC, SYNC_ID, CODIGO_CAIXA, CODIGO_OPERADOR, "
        "DATA_PAGAMENTO, HORA_PAGAMENTO, CPFCNPJ, BANCO, AGENCIA, CONTA, NUM_CHEQUE, VALOR_CHEQUE, CODIGO_FORMAPG, "
        "VALOR_PAGO) VALUES (:INDEXFIELD, :SYNC, :SYNC_ID, :CODIGO_CAIXA, :CODIGO_OPERADOR, :DATA_PAGAMENTO, "
        ":HORA_PAGAMENTO, :CPFCNPJ, :BANCO, :AGENCIA, :CONTA, :NUM_CHEQUE, :VALOR_CHEQUE, :CODIGO_FORMAPG, :VALOR_PAGO)"));
    q->parametro("INDEXFIELD", r.chave);
    q->parametro("SYNC", 0);
    q->parametro("SYNC_ID", Valor::deInteiro(r.syncId()));
    q->parametro("CODIGO_CAIXA", r.caixa);
    q->parametro("CODIGO_OPERADOR", r.operador);
    q->parametro("DATA_PAGAMENTO", r.dia);
    q->parametro("HORA_PAGAMENTO", r.segundos);
    q->parametro("CPFCNPJ", r.cpfcnpj);
    q->parametro("BANCO", r.banco);
    q->parametro("AGENCIA", r.agencia);
    q->parametro("CONTA", Valor::deInteiro(r.conta));
    q->parametro("NUM_CHEQUE", r.numero);
    q->parametro("VALOR_CHEQUE", ArredondeValor(2, r.valorCheque));
    q->parametro("CODIGO_FORMAPG", r.formaPg);
    q->parametro("VALOR_PAGO", ArredondeValor(2, r.valorPago));
    if (!q->execute()) {
        const bool duplicado = chaveDuplicadaRecebimento(q->erro());
        t->desfaca();
        return duplicado ? GravacaoRecebimento::JaRecebido : GravacaoRecebimento::FalhaGravacao;
    }
    if (!t->confirme()) {
        const bool duplicado = chaveDuplicadaRecebimento(t->erro());
        t->desfaca();
        return duplicado ? GravacaoRecebimento::JaRecebido : GravacaoRecebimento::FalhaConfirmacao;
    }
    return GravacaoRecebimento::Gravado;
}

int ConsulteRecebimentoChequeDevolvido(int32_t banco, int32_t agencia, int64_t conta, int32_t numero,
                                       RecebimentoAnterior& anterior) {
    anterior = RecebimentoAnterior();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryLocal(q, t);
    if (!q) return -1;
    t->SomenteLeitura = true;
    q->definaSQL(QStringLiteral("SELECT CODIGO_OPERADOR, CODIGO_CAIXA FROM RECEBIMENTO_CHEQUES_DEVOLVIDOS WHERE "
                                "BANCO = :BANCO AND AGENCIA = :AGENCIA AND CONTA = :CONTA AND NUM_CHEQUE = :NUM_CHEQUE"));
    q->parametro("BANCO", banco);
    q->parametro("AGENCIA", agencia);
    q->parametro("CONTA", Valor::deInteiro(conta));
    q->parametro("NUM_CHEQUE", numero);
    if (!q->abra()) return -1;
    const bool achou = !q->eof();
    if (achou) {
        anterior.operador = q->campo(QStringLiteral("CODIGO_OPERADOR")).inteiro();
        anterior.caixa = q->campo(QStringLiteral("CODIGO_CAIXA")).inteiro();
    }
    q->feche();
    t->confirme();
    return achou ? 1 : 0;
}

