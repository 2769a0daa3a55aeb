#include "food/definicoes_conta.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "food/food_cfg.h"
#include "food/frmpv_definicoescontaclienteselecionada.h"
#include "registry/employees/funcionarios.h"

#include <QMap>

QString DefinicoesConta::tipo() const {
    return QStringLiteral("Nº da ") + (FoodCFG().ContaAtualEhMesa ? QStringLiteral("mesa") : QStringLiteral("comanda"));
}

QString DefinicoesConta::cobraServico() const {
    return FoodCFG().PercentualServicoContaAtual > Valor() ? QStringLiteral("SIM") : QStringLiteral("NÃO");
}

QStringList DefinicoesConta::promocoes() const { return FoodCFG().TabelasContaAtual; }

bool DefinicoesConta::localVisivel() const {
    return opcoesGeraisFood().SolicitarLocalEntrega;
}

bool DefinicoesConta::Carregue() {
    EstadoMain& e = frmMain();
    e.ProcessandoAbrirSemBarra(QStringLiteral("Lendo informações, aguarde..."));
    struct Fecha {
        ~Fecha() { frmMain().ProcessandoFechar(); }
    } fecha;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    t->SomenteLeitura = true;
    q->definaSQL(QStringLiteral("select DATAHORA_ABERTURA, FOOD_LOCAL_ENTREGA, FOOD_QDE_PESSOAS, FOOD_MESACOMANDA_ID, "
                                "FOOD_SESSAO_ID, VENDEDOR from DOCAUX_MAIN where INDEXFIELD = :INDEXFIELD"));
    q->parametro(QStringLiteral("INDEXFIELD"), chave_);
    if (!q->abra()) {
        MostreErro(QStringLiteral("Erro SQL ao abrir informações da conta selecionada!"));
        return false;
    }
    if (q->eof()) {
        MostreErro(QStringLiteral("Conta indexfield \"") + QString::number(chave_) + QStringLiteral("\" NÃO encontrada!"));
        return false;
    }
    dica_ = QStringLiteral("ID da MESA/COMANDA: ") + q->campo(QStringLiteral("FOOD_MESACOMANDA_ID")).texto();
    sessao_ = q->campo(QStringLiteral("FOOD_SESSAO_ID")).texto();
    abertura_ = SegundosToDataHora(q->campo(QStringLiteral("DATAHORA_ABERTURA")).valor());
    ReturnNomeFuncionario_ByCodigoPemu(q->campo(QStringLiteral("VENDEDOR")).inteiro(), responsavel_);
    pessoas_ = qBound(1, q->campo(QStringLiteral("FOOD_QDE_PESSOAS")).inteiro(), 99);
    const int32_t local = q->campo(QStringLiteral("FOOD_LOCAL_ENTREGA")).inteiro();
    local_ = local > 0 ? QString::number(local) : QString();
    return true;
}

void DefinicoesConta::MonteConferenciaConta(const QList<ItemConferencia>& itens) {
    EstadoMain& e = frmMain();
    conferencia_.clear();
    e.ProcessandoAbrir(QStringLiteral("Carregando lista de conferência de conta..."));
    struct Fecha {
        ~Fecha() { frmMain().ProcessandoFechar(); }
    } fecha;
    QMap<QString, int> linhaDoCodigo;
    QList<Valor> quantidades;
    Valor subtotal;
    for (int n = 0; n < itens.size(); ++n) {
        e.ProcessandoProgresso(int((n + 1) * 100 / itens.size()));
        const ItemConferencia& i = itens[n];
        if (i.descricao.trimmed().isEmpty() || i.cancelado) continue;
        const QString codigo = ValorToTextoLivre(i.codigo);
        if (const auto it = linhaDoCodigo.constFind(codigo); it != linhaDoCodigo.constEnd()) {
            quantidades[*it] += i.quantidade;
        } else {
            linhaDoCodigo.insert(codigo, int(conferencia_.size()));
            conferencia_ << LinhaConferencia{i.descricao.left(45), codigo, QString()};
            quantidades << i.quantidade;
        }
        subtotal += i.total;
    }
    if (!conferencia_.isEmpty()) {
        e.ProcessandoAbrir(QStringLiteral("Listando consumos..."));
        for (int i = 0; i < conferencia_.size(); ++i) {
            conferencia_[i].quantidade = ValorToTexto3Dec(quantidades[i]);
            e.ProcessandoProgresso(int((i + 1) * 100 / conferencia_.size()));
        }
    }
    subTotal_ = ValorToTexto(subtotal);
}

void DefinicoesConta::digiteLocal(const QString& texto) {
    local_.clear();
    for (QChar c : texto)
        if (c.isDigit()) local_ += c;
}

bool DefinicoesConta::SalveDefinicoesConta(int64_t chave, int32_t pessoas, int32_t local) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!t->inicie()) return false;
    // Values bound: nothing typed ever becomes part of the statement.
    q->definaSQL(QStringList{QStringLiteral("update DOCAUX_MAIN set"), QStringLiteral("FOOD_QDE_PESSOAS = :FOOD_QDE_PESSOAS,"),
                             QStringLiteral("FOOD_LOCAL_ENTREGA = :FOOD_LOCAL_ENTREGA"),
                             QStringLiteral("where INDEXFIELD = :INDEXFIELD")});
    q->parametro(QStringLiteral("FOOD_QDE_PESSOAS"), pessoas);
    q->parametro(QStringLiteral("FOOD_LOCAL_ENTREGA"), local);
    q->parametro(QStringLiteral("INDEXFIELD"), chave);
    if (!q->execute() || q->linhasAfetadas() != 1) {
        t->desfaca();
        return false;
    }
    return t->confirme();
}

void DefinicoesConta::Salve() {
    if (ocupado_ || fechado_) return;
    ocupado_ = true;
    if (SalveDefinicoesConta(chave_, pessoas_, TextoToInteiro(local_))) fechado_ = true;
    else MostreErro(QStringLiteral("ERRO SQL ao atualizar campo de participantes da conta!"));
    ocupado_ = false;
}

void EditeDefinicoesConta(int64_t chave, const QString& identificacao, const QList<ItemConferencia>& itens) {
    if (chave <= 0) return;
    DefinicoesConta logica(chave, identificacao);
    if (!logica.Carregue()) return;
    logica.MonteConferenciaConta(itens);
    TfrmPV_DefinicoesContaClienteSelecionada tela(logica);
    operador().exibaModal(tela, QLatin1String(TfrmPV_DefinicoesContaClienteSelecionada::Nome));
}
