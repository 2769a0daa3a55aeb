#include "cash/bicos_disponiveis.h"

#include "cash/bd_caixa.h"
#include "cash/caixas.h"
#include "cash/servicos_caixa.h"
#include "cash/turnos.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/records/layouts_caixas.h"
#include "data/records/layouts_produtos.h"
#include "registry/nozzles/bicos.h"
#include "registry/produtos/produtos.h"

#include <algorithm>

namespace {
const QString NaoIdentificado = QString::fromUtf8("(NÃO IDENTIFICADO)");
}

bool BicosDisponiveis::Execute(int32_t turno) {
    QString emUso;
    {
        ConsultaCaixa q;
        if (q.crie()) {
            q.prepare(QStringLiteral("SELECT BICOS FROM CAIXAS_TOTAL WHERE (DATA_FECHAMENTO<=0) AND (DELETED='F')"));
            if (BD().FB_OpenQuery(*q))
                for (; !q->eof(); q->proximo()) emUso += q->campo("BICOS").texto();
        }
    }
    QList<RegBico> bicos;
    if (!ListeRegistrosBicos(bicos)) {
        MostreMensagem(QString::fromUtf8("Nenhum bico de abastecimento foi cadastrado até o momento!"));
        return false;
    }
    Linhas.clear();
    for (const RegBico& b : std::as_const(bicos)) {
        if (b.leia<"DELETED">() || emUso.contains(u'[' + QString::number(b.chave()) + u']')) continue;
        LinhaBicoDisponivel l;
        l.Index = b.chave();
        l.Codigo = IntToStrZeros(3, b.leia<"CodigoVenda">());
        l.Descricao = b.leia<"Identificacao">().trimmed();
        RegProduto p;
        l.Produto = ReturnProdutoMain_ByIndex(b.leia<"CodProduto">(), p) ? p.leia<"DESCRICAO">().trimmed() : NaoIdentificado;
        l.Encerrante = ValorToTexto3Dec(b.leia<"EncerranteAtual">());
        Linhas << l;
    }
    if (Linhas.isEmpty()) {
        MostreMensagem(QString::fromUtf8("Nenhum bico disponível foi encontrado!"));
        return false;
    }
    std::stable_sort(Linhas.begin(), Linhas.end(), [](const LinhaBicoDisponivel& a, const LinhaBicoDisponivel& b) { return a.Codigo < b.Codigo; });
    CodCaixa = turno;
    Caixa = Func = NaoIdentificado;
    RegCaixaTotal t;
    if (CaixaTotalAberto(turno, t)) {
        RegCaixa caixa;
        if (LeiaRegCaixa(t.leia<"CAIXA">(), caixa)) {
            Caixa = caixa.leia<"DESCRICAO">();
            if (CaixaSemBicos(caixa.leia<"CODIGOPEMU">())) {
                MostreMensagem(QString::fromUtf8("Este turno está configurado para NÃO trabalhar com venda de combustíveis!"));
                return false;
            }
        }
        FuncionarioCaixa f;
        if (cadastrosCaixa().funcionarioPorIndice(t.leia<"RESPONSAVEL">(), f)) Func = f.Nome;
    }
    selecionada = 0;
    return true;
}

bool BicosDisponiveis::btnSaveClick() {
    if (ocupado_) return false;
    const int marcados = int(std::count_if(Linhas.cbegin(), Linhas.cend(), [](const LinhaBicoDisponivel& l) { return l.Marcado; }));
    if (marcados == 0) {
        MostreMensagem(QString::fromUtf8("Nenhum bico de abastecimento foi selecionado!"));
        return false;
    }
    EmitaBipe();
    if (MostreDialogoMensagem(QStringLiteral("Adicionando bico(s) ao caixa"),
                              QStringLiteral("Deseja realmente adicionar o(s) ") + QString::number(marcados) +
                                  QStringLiteral(" bico(s) selecionado(s) ao caixa aberto?"),
                              mtWarning, 0, mrNo, mbYes | mbNo) != mrYes)
        return false;
    ocupado_ = true;
    const bool ok = VinculeBicosCaixa();
    ocupado_ = false;
    if (!ok) {
        if (recusado_) return false;
        MostreErro(marcados == 1 ? QStringLiteral("Erro ao adicionar o bico selecionado ao caixa aberto!")
                                 : QStringLiteral("Erro ao adicionar os ") + QString::number(marcados) +
                                       QStringLiteral(" bicos selecionados ao caixa aberto!"));
        return false;
    }
    registrado_ = fechado_ = true;
    return true;
}

// The shift's list and the starting totalizers are written in one transaction, after the open
// shifts were read again under lock: another till may have given one of the ticked nozzles to
// its shift since the list was shown, and a nozzle in two open shifts would be sold by both.
bool BicosDisponiveis::VinculeBicosCaixa() {
    recusado_ = false;
    ConsultaCaixa q;
    if (!q.crie()) return false;
    const auto desfaca = [&q] {
        q->feche();
        q.transacao->desfaca();
        return false;
    };
    // Locking the open shifts' rows makes two tills adding nozzles take turns.
    q.prepare(QStringLiteral("SELECT INDEXFIELD, BICOS FROM CAIXAS_TOTAL WHERE (DATA_FECHAMENTO<=0) AND (DELETED='F') WITH LOCK"));
    if (!q->abra()) {
        MostreErro(QStringLiteral("ERRO SQL ao atualizar dados do caixa!"));
        return desfaca();
    }
    QString emUso;
    bool aberto = false;
    for (; !q->eof(); q->proximo()) {
        emUso += q->campo("BICOS").texto();
        aberto = aberto || q->campo("INDEXFIELD").inteiro() == CodCaixa;
    }
    q->feche();
    RegCaixaTotal t;
    if (!aberto || !LeiaCaixaTotal(CodCaixa, t)) {
        MostreMensagem(QStringLiteral("Erro SQL ao abrir informações do caixa selecionado!"));
        return desfaca();
    }
    QStringList tomados;
    for (const LinhaBicoDisponivel& l : std::as_const(Linhas))
        if (l.Marcado && emUso.contains(u'[' + QString::number(l.Index) + u']')) tomados << l.Codigo;
    if (!tomados.isEmpty()) {
        recusado_ = true;
        MostreMensagem(QString::fromUtf8("O(s) bico(s) ") + tomados.join(QStringLiteral(", ")) +
                       QString::fromUtf8(" já foi(ram) vinculado(s) a um caixa aberto!\r\rNenhum bico foi adicionado ao caixa."));
        return desfaca();
    }
    QString bicos = BicosDoTurno(t);
    for (const LinhaBicoDisponivel& l : std::as_const(Linhas))
        if (l.Marcado) bicos += u'[' + QString::number(l.Index) + u']';
    bicos = bicos.left(255) + bicos.mid(255, 255);
    q.prepare(QStringLiteral("update CAIXAS_TOTAL set BICOS=:BICOS where INDEXFIELD=:CODIGO"), {{"BICOS", bicos}, {"CODIGO", CodCaixa}});
    if (!q->execute() || q->linhasAfetadas() <= 0) {
        MostreErro(QStringLiteral("ERRO SQL ao atualizar dados do caixa!"));
        return desfaca();
    }
    if (!GraveEncerrantesIniciais(q)) return desfaca();
    if (!q.transacao->confirme()) {
        MostreErro(QStringLiteral("ERRO SQL ao atualizar dados do caixa!"));
        return desfaca();
    }
    return true;
}

bool BicosDisponiveis::GraveEncerrantesIniciais(ConsultaCaixa& q) {
    for (const LinhaBicoDisponivel& l : std::as_const(Linhas)) {
        if (!l.Marcado) continue;
        RegBico b;
        if (!ReturnBico_ByIndex(l.Index, b)) continue;
        q.prepare(QStringLiteral("insert into CAIXAS_ENCERRANTE (CAIXAS_TOTAL_ID, BICO_CODPEMU, ENCERRANTE_INICIAL)"
                                 "values (:CAIXAS_TOTAL_ID, :BICO_CODPEMU, :ENCERRANTE_INICIAL)"),
                  {{"CAIXAS_TOTAL_ID", CodCaixa}, {"BICO_CODPEMU", b.leia<"CodigoPemu">()},
                   {"ENCERRANTE_INICIAL", TextoToValor(l.Encerrante)}});
        if (!q->execute()) {
            MostreErro(QStringLiteral("ERRO SQL ao incluir dados dos encerrantes atuais no registro de caixa!"));
            return false;
        }
    }
    return true;
}

bool BicosDisponiveis::FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores) {
    const Qt::KeyboardModifiers mods = modificadores & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (tecla == Qt::Key_F4) {
        if (mods == Qt::NoModifier) btnSaveClick();
        return true;
    }
    if (mods != Qt::NoModifier) return false;
    if (tecla == Qt::Key_Escape) {
        if (!ocupado_) fechado_ = true;
        return true;
    }
    if (tecla == Qt::Key_Space && selecionada >= 0 && selecionada < Linhas.size()) {
        Linhas[selecionada].Marcado = !Linhas[selecionada].Marcado;
        if (selecionada + 1 < Linhas.size()) ++selecionada;
        return true;
    }
    return false;
}
