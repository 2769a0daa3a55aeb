#include "sales/lista_orcamentos_habilis.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "sales/tela_vendas.h"

#include <Qt>

QStringList ListaOrcamentosHabilis::celulas(int linha) const {
    if (linha < 0 || linha >= int(orcamentos.size())) return {QString(), QString(), QString()};
    const OrcamentoAberto& o = orcamentos[linha];
    return {o.cartao.trimmed(), ValorToTextoMilhar(2, o.total), QString::number(o.grid)};
}

bool ListaOrcamentosHabilis::dicaVisivel() const { return !frmMain().ModoPV; }

void ListaOrcamentosHabilis::MostreListaOrcamentos(bool focarGrade) {
    const bool novo = !existe;
    existe = true;
    gradeFocada = false;
    buscaVisivel = false;
    if (novo) FormShow();
    AtualizeListaOrcamentos(false);
    FormActivate();
    if (existe && focarGrade) focalizeGrade();
    mudou();
}

void ListaOrcamentosHabilis::FecheListaOrcamentos() {
    if (!existe) return;
    existe = false;
    atualizacaoHabilitada = false;
    gradeFocada = buscaVisivel = esperaVisivel = false;
    orcamentos.clear();
    tela_.focalize(CampoVenda::Cod);
    mudou();
}

void ListaOrcamentosHabilis::FormShow() {
    if (!tela_.CupomAbertoNaTela()) LibereBloqueiosDoPDV();
    atualizacaoHabilitada = true;
}

void ListaOrcamentosHabilis::FormActivate() {
    if (!existe || !orcamentos.isEmpty()) return;
    atualizacaoHabilitada = false;
    MostreInformacao(QString::fromUtf8(SemOrcamentos));
    FecheListaOrcamentos();
}

void ListaOrcamentosHabilis::AtualizeListaOrcamentos(bool forcado) {
    if (!existe) return;
    if (!forcado && (gradeFocada || buscaVisivel)) return;
    QList<OrcamentoAberto> lidos;
    LeiaOrcamentosEmAberto(lidos);
    orcamentos = lidos;
    linhaAtual = orcamentos.isEmpty() ? 0 : int(orcamentos.size()) - 1;
    linhaTopo = 0;
    // The last quote is the current row; the grid scrolls to show it.
    if (linhasVisiveis > 0 && linhasVisiveis < linhaAtual + 1) linhaTopo = int(orcamentos.size()) - linhasVisiveis;
    mudou();
}

int ListaOrcamentosHabilis::SelecioneOrcamentoPorCartao(const QString& cartao) {
    const int linha = ::SelecioneOrcamentoPorCartao(orcamentos, cartao.trimmed());
    if (linha >= 0) {
        linhaAtual = linha;
        mudou();
    }
    return linha;
}

void ListaOrcamentosHabilis::focalizeGrade() {
    gradeFocada = true;
    buscaVisivel = false;
    mudou();
}

void ListaOrcamentosHabilis::FecheParaAbastecimentos() {
    if (!existe) return;
    FecheListaOrcamentos();
    mostrarDeNovo_ = true;
}

void ListaOrcamentosHabilis::bListaDblClick() {
    const int64_t orcamento = linhaAtual >= 0 && linhaAtual < int(orcamentos.size()) ? orcamentos[linhaAtual].grid : 0;
    if (orcamento <= 0) {
        MostreInformacao(QStringLiteral("Selecione um ORÇAMENTO válido!"));
        return;
    }
    if (PDVBloqueandoOrcamento(orcamento, true) != 0) return;
    const QString cartao = orcamentos[linhaAtual].cartao.trimmed();
    atualizacaoHabilitada = false;
    if (TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"),
                                         QStringLiteral("CONFIRMA A VENDA DO ORÇAMENTO SELECIONADO?\r\r\r") + cartao,
                                         bdSim | bdNao, mrNo, 1, 0, 0) != mrYes) {
        tela_.DefinaCampo(CampoVenda::Cod, QString());
        return;
    }
    tela_.ModoOrcamento = true;
    tela_.VendendoOrcamento = true;
    mostrarDeNovo_ = false;
    espera = QString::fromUtf8(TextoEspera);
    esperaVisivel = true;
    mudou();
    tela_.VendaOrcamentoHabilis(orcamento);
    esperaVisivel = false;
    tela_.VendendoOrcamento = false;
    if (existe) atualizacaoHabilitada = true;
    mudou();
    if (mostrarDeNovo_) {
        mostrarDeNovo_ = false;
        MostreListaOrcamentos(true);
    }
}

void ListaOrcamentosHabilis::atualizeComF5() {
    if (!atualizacaoHabilitada) return;
    atualizacaoHabilitada = false;
    if (!tela_.CupomAbertoNaTela()) LibereBloqueiosDoPDV();
    // Forced: the key is pressed on the grid, which an ordinary refresh leaves alone.
    AtualizeListaOrcamentos(true);
    atualizacaoHabilitada = existe;
}

bool ListaOrcamentosHabilis::pressioneGrade(int tecla, const QString& texto) {
    if (!existe) return false;
    switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter: bListaDblClick(); return true;
    case Qt::Key_F5: atualizeComF5(); return true;
    case Qt::Key_Escape:
        tela_.ModoOrcamento = false;
        FecheListaOrcamentos();
        return true;
    case Qt::Key_Up:
        if (linhaAtual > 0) --linhaAtual;
        mudou();
        return true;
    case Qt::Key_Down:
        if (linhaAtual + 1 < int(orcamentos.size())) ++linhaAtual;
        mudou();
        return true;
    default: break;
    }
    const QString maiusculo = texto.toUpper();
    if (maiusculo.size() != 1) return false;
    const QChar c = maiusculo[0];
    if (!(c.isDigit() && c.unicode() < 128) && !(c >= QLatin1Char('A') && c <= QLatin1Char('Z'))) return false;
    buscaVisivel = true;
    gradeFocada = false;
    busca = texto;
    mudou();
    return true;
}

bool ListaOrcamentosHabilis::pressione(int tecla, Qt::KeyboardModifiers modificadores, const QString& texto) {
    if (!existe || (modificadores & (Qt::ControlModifier | Qt::AltModifier))) return false;
    if (buscaVisivel) return pressioneBusca(tecla, texto);
    return gradeFocada && pressioneGrade(tecla, texto);
}

bool ListaOrcamentosHabilis::pressioneBusca(int tecla, const QString& texto) {
    if (!existe || !buscaVisivel) return false;
    if (tecla == Qt::Key_Escape) {
        focalizeGrade();
        return true;
    }
    if (tecla == Qt::Key_Backspace) {
        busca.chop(1);
        mudou();
        return true;
    }
    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) {
        if (texto.size() == 1 && texto[0].isPrint()) {
            busca += texto;
            mudou();
        }
        return true;
    }
    if (busca.trimmed().isEmpty()) {
        focalizeGrade();
        return true;
    }
    tela_.DefinaStatusMSG(QStringLiteral("Localizando, aguarde..."));
    localize();
    focalizeGrade();
    tela_.DefinaStatusMSG(QString());
    return true;
}

void ListaOrcamentosHabilis::localize() {
    // Exact text only: the code field's look-up is the one that forgives the case.
    for (int i = 0; i < int(orcamentos.size()); ++i)
        if (orcamentos[i].cartao.trimmed() == busca) {
            linhaAtual = i;
            return;
        }
}
