#include "food/repique.h"

#include "cash/lancamentos.h"
#include "cash/movimentos/receitas_vales.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/valores.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/records/arquivo_registros.h"
#include "data/transacao.h"
#include "food/frmfood_repique.h"

#include <QFileInfo>

ConfiguracaoRepique ConfiguracaoRepiqueAtual() {
    const OpcoesPreVenda& o = opcoesPreVenda();
    return {o.RepiqueAtivo, o.RepiqueReceita};
}

bool Repique::ExisteTroco(int64_t cupom) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    t->SomenteLeitura = true;
    q->definaSQL(QStringLiteral("select TOTAL from CUPOM_MAIN where INDEXFIELD = :INDEXFIELD"));
    q->parametro(QStringLiteral("INDEXFIELD"), cupom);
    if (!q->abra() || q->eof()) return false;
    const Valor total = q->campo(QStringLiteral("TOTAL")).valor();
    q->feche();
    q->definaSQL(QStringLiteral("select sum(VALOR) as TOTALPAGO from CUPOM_PGTO where INDEXFIELD_CUPOM_MAIN = :INDEXFIELD_CUPOM_MAIN"));
    q->parametro(QStringLiteral("INDEXFIELD_CUPOM_MAIN"), cupom);
    if (!q->abra() || q->eof()) return false;
    return q->campo(QStringLiteral("TOTALPAGO")).valor() - total > Valor();
}

bool Repique::LeiaReceitaRepique(int32_t codigo) {
    if (!ReturnReceita_ByCodigoPemu(codigo, tipo_)) return false;
    codigoReceita_ = codigo;
    return true;
}

void Repique::Carregue() {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    t->SomenteLeitura = true;
    q->definaSQL(QStringLiteral("select CANCELADO, COD_CAIXA, NUMERO_COO, TOTAL, VENDEDOR_CODPEMU, DATA, HORA from CUPOM_MAIN "
                                "where INDEXFIELD = :INDEXFIELD"));
    q->parametro(QStringLiteral("INDEXFIELD"), cupom_);
    if (!q->abra() || q->eof() || q->campo(QStringLiteral("CANCELADO")).texto() == u"T") return;
    turno_ = q->campo(QStringLiteral("COD_CAIXA")).inteiro();
    numero_ = q->campo(QStringLiteral("NUMERO_COO")).inteiro();
    vendedor_ = q->campo(QStringLiteral("VENDEDOR_CODPEMU")).inteiro();
    data_ = q->campo(QStringLiteral("DATA")).inteiro();
    hora_ = q->campo(QStringLiteral("HORA")).inteiro();
    const Valor total = q->campo(QStringLiteral("TOTAL")).valor();
    q->feche();
    q->definaSQL(QStringLiteral("select FORMAPG_COD, FORMAPG_CODPEMU, DATA_DEPOSITO, VALOR, DADOS_ADICIONAIS from CUPOM_PGTO "
                                "where INDEXFIELD_CUPOM_MAIN = :INDEXFIELD_CUPOM_MAIN order by SEQ asc"));
    q->parametro(QStringLiteral("INDEXFIELD_CUPOM_MAIN"), cupom_);
    if (!q->abra()) return;
    Valor pago;
    for (; !q->eof(); q->proximo()) {
        pago += q->campo(QStringLiteral("VALOR")).valor();
        forma_ = q->campo(QStringLiteral("FORMAPG_COD")).inteiro();
        formaPemu_ = q->campo(QStringLiteral("FORMAPG_CODPEMU")).inteiro();
        deposito_ = q->campo(QStringLiteral("DATA_DEPOSITO")).inteiro();
        observacao_ = q->campo(QStringLiteral("DADOS_ADICIONAIS")).texto();
    }
    lido_ = true;
    trocoValor_ = pago - total;
    cf_ = IntToStrZeros(8, numero_);
    valorVenda_ = ValorToTextoMilhar(2, total);
    valorRecebido_ = ValorToTextoMilhar(2, pago);
    troco_ = ValorToTextoMilhar(2, trocoValor_);
    valor_ = troco_;
    focoPedido_ = true;
}

void Repique::digiteValor(const QString& texto) {
    // Digits and one decimal separator; never a sign.
    QString r;
    bool separador = false;
    for (QChar c : texto) {
        if (c.isDigit()) r += c;
        else if ((c == u',' || c == u'.') && !separador) {
            r += c;
            separador = true;
        }
    }
    valor_ = r;
}

void Repique::ValorEnter() {
    valor_ = FormateTextoMilhar(QString(valor_).replace(u'.', u','), 2);
    focoPedido_ = true;
}

RegReceitaPDV Repique::receita(Valor v) const {
    RegReceitaPDV r;
    r.grave<"COD_CAIXA">(turno_);
    r.grave<"DATA">(DiaSerialToData(data_));
    r.grave<"HORA">(MinutosToHora(hora_));
    r.grave<"COD_RECEITA">(tipo_.chave());
    r.grave<"CODPEMU_RECEITA">(codigoReceita_);
    r.grave<"DOCUMENTO">(QString::number(numero_));
    r.grave<"OBSERVACAO">(observacao_.left(40));
    r.grave<"FORMAPG">(forma_);
    r.grave<"CODPEMU_FORMAPG">(formaPemu_);
    r.grave<"DATA_DEPOSITO">(deposito_ == 0 ? QString() : DiaSerialToData(deposito_));
    r.grave<"VALOR">(v);
    r.grave<"CODPEMU_OPERADOR">(vendedor_);
    return r;
}

RegLancamentoCaixa Repique::lancamento(Valor v) const {
    RegLancamentoCaixa l;
    l.grave<"CODIGO_CAIXA">(turno_);
    l.grave<"TIPO">(TipoLancamento::Receita);
    // The coupon's key, so the tip is found from its sale.
    l.grave<"CODIGO_TIPO">(int32_t(cupom_));
    l.grave<"VALOR">(v);
    l.grave<"DC">(uint16_t(0));
    l.grave<"FORMAPG">(forma_, 0);
    for (int i = 1; i < 5; ++i) l.grave<"FORMAPG">(-1, i);
    for (int i = 0; i < 4; ++i) l.grave<"VALOR_FORMAPG">(Valor(), i);
    l.grave<"OPERADOR">(Valor::deInteiro(vendedor_));
    l.grave<"DEPOSITO">(deposito_ == 0 ? QString() : DiaSerialToData(deposito_), 0);
    return l;
}

void Repique::Registre() {
    if (ocupado_ || fechado_ || !lido_) return;
    ValorEnter();
    const Valor v = TextoToValor(valor_);
    if (v.zero()) {
        MostreInformacao(QStringLiteral("Informe um valor válido para o registro do repique."));
        return;
    }
    if (TextoToValor(troco_) < v) {
        MostreInformacao(QStringLiteral("O valor informado para o registro do repique não pode ser superior ao valor do troco."));
        return;
    }
    if (MostreDialogoMensagem(QStringLiteral("REPIQUE"),
                              QStringLiteral("Deseja registrar o repique no valor de R$") + valor_ + u'?', mtWarning, 0,
                              mrYes, mbYes | mbNo) != mrYes)
        return;
    ocupado_ = true;
    EstadoMain& e = frmMain();
    e.ProcessandoAbrirSemBarra(QStringLiteral("Registrando receita relativa ao repique, aguarde..."));
    const bool receitaGravada = GraveReceita(receita(v)) == 0;
    const bool lancamentoGravado = GraveLancamentoCaixa(lancamento(v)) == ResultadoLancamento::Gravado;
    e.ProcessandoFechar();
    ocupado_ = false;
    if (receitaGravada && lancamentoGravado) MostreInformacao(QStringLiteral("Repique registrado com sucesso."));
    if (!receitaGravada)
        MostreInformacao(QStringLiteral("Erro ao Salvar Informações da receita em Disco! GUARDE O COMPROVANTE COMO DOCUMENTO "
                                        "DA TRANSACAO!"));
    if (!lancamentoGravado)
        MostreInformacao(QStringLiteral("Erro em Disco ao Salvar Lançamento no Caixa! GUARDE O COMPROVANTE COMO DOCUMENTO DA "
                                        "TRANSACAO!"));
    fechado_ = true;
}

void RegistreRepique(int64_t cupom) {
    const ConfiguracaoRepique c = ConfiguracaoRepiqueAtual();
    if (!frmMain().ModoFood || !c.ativo || c.codigoReceita <= 0) return;
    Repique logica(cupom);
    if (!Repique::ExisteTroco(cupom) || !logica.LeiaReceitaRepique(c.codigoReceita)) return;
    logica.Carregue();
    TfrmFOOD_Repique tela(logica);
    operador().exibaModal(tela, QLatin1String(TfrmFOOD_Repique::Nome));
}
