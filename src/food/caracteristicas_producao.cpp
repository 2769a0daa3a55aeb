#include "food/caracteristicas_producao.h"

#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "food/frmprodutos_caracteristicasproducao_droplist.h"

namespace {
const QString Manual = QStringLiteral("MANUAL");
// The stored characteristics are joined with these two bytes and hold 200 characters.
const QString Separador = QString(2, QChar(0xFD));
constexpr int TamanhoMaximo = 200;
}  // namespace

CaracteristicasProducao::CaracteristicasProducao(const QStringList& escolhidas, const QStringList& disponiveis) {
    for (int i = 0; i < disponiveis.size(); ++i) {
        Linha l{false, disponiveis[i]};
        if (disponiveis[i] == Manual && manual_ < 0) {
            manual_ = i;
            const QString livre = escolhidas.value(i);
            if (!livre.isEmpty() && !disponiveis.contains(livre)) {
                l.marcada = true;
                textoManual_ = livre;
            }
        }
        if (!l.marcada) l.marcada = escolhidas.contains(disponiveis[i]);
        linhas_ << l;
    }
}

void CaracteristicasProducao::alterne(int linha) {
    if (linha < 0 || linha >= linhas_.size()) return;
    if (painel_) {
        // A click while the free text is being edited gives it up.
        painel_ = false;
        textoManual_.clear();
        if (manual_ >= 0) linhas_[manual_].marcada = false;
        return;
    }
    Linha& l = linhas_[linha];
    if (!l.marcada) {
        l.marcada = true;
        if (linha == manual_) {
            descricao_ = textoManual_;
            painel_ = true;
        }
        return;
    }
    l.marcada = false;
    // Unmarking another row keeps the free text: what the operator typed is not lost by it.
    if (linha == manual_) textoManual_.clear();
}

void CaracteristicasProducao::Espaco() {
    const bool painelAntes = painel_;
    alterne(atual_);
    if (!painelAntes && !painel_ && atual_ + 1 < linhas_.size()) ++atual_;
}

void CaracteristicasProducao::Clique(int linha) {
    selecione(linha);
    alterne(linha);
}

void CaracteristicasProducao::RegistreManual() {
    if (!painel_) return;
    QString t = descricao_;
    t.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
    textoManual_ = t.trimmed();
    painel_ = false;
}

void CaracteristicasProducao::CanceleManual() {
    if (!painel_) return;
    painel_ = false;
    if (textoManual_.isEmpty() && manual_ >= 0) linhas_[manual_].marcada = false;
}

bool CaracteristicasProducao::Confirme() {
    if (painel_ || fechado_) return false;
    resultado_.clear();
    if (manual_ >= 0 && linhas_[manual_].marcada && !textoManual_.trimmed().isEmpty()) resultado_ << textoManual_.trimmed();
    for (int i = 0; i < linhas_.size(); ++i)
        if (i != manual_ && linhas_[i].marcada) resultado_ << linhas_[i].texto;
    int tamanho = 0;
    for (const QString& r : std::as_const(resultado_)) tamanho += int(r.size() + Separador.size());
    if (tamanho > TamanhoMaximo) {
        MostreInformacao(QStringLiteral("A descrição MANUAL digitada é muito grande!"));
        resultado_.clear();
        return false;
    }
    confirmado_ = fechado_ = true;
    return true;
}

bool SelecioneCaracteristicas(QStringList& escolhidas, const QStringList& disponiveis) {
    if (disponiveis.isEmpty()) return false;
    CaracteristicasProducao logica(escolhidas, disponiveis);
    {
        TfrmProdutos_CaracteristicasProducao_DropList tela(logica);
        operador().exibaModal(tela, QLatin1String(TfrmProdutos_CaracteristicasProducao_DropList::Nome));
    }
    if (!logica.confirmado()) return false;
    escolhidas = logica.resultado();
    return true;
}

QStringList CaracteristicasDoProduto(Valor codigoBarras) {
    QStringList lista;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    t->SomenteLeitura = true;
    q->definaSQL(QStringLiteral("select DESCRICAO from FOOD_PRODUTOS_CARACTERISTICAS where CODIGO_BARRAS = :CODIGO_BARRAS "
                                "order by DESCRICAO"));
    q->parametro(QStringLiteral("CODIGO_BARRAS"), codigoBarras);
    if (!q->abra()) return lista;
    for (; !q->eof(); q->proximo()) {
        const QString d = q->campo(QStringLiteral("DESCRICAO")).texto().trimmed();
        if (!d.isEmpty() && !lista.contains(d)) lista << d;
    }
    return lista;
}

QString JunteCaracteristicasItem(const QStringList& escolhidas) { return escolhidas.join(QChar(0xFD)); }

QStringList SepareCaracteristicasItem(const QString& texto) { return texto.split(QChar(0xFD)); }

EscolhaCaracteristicas SelecioneCaracteristicasItem(Valor codigoBarras, QString& texto) {
    EstadoMain& e = frmMain();
    e.ProcessandoAbrirSemBarra(QStringLiteral("Localizando características disponíveis para produção deste produto, aguarde..."));
    const QStringList doProduto = CaracteristicasDoProduto(codigoBarras);
    e.ProcessandoFechar();
    if (doProduto.isEmpty()) return EscolhaCaracteristicas::SemCaracteristicas;
    QStringList escolhidas = SepareCaracteristicasItem(texto);
    if (!SelecioneCaracteristicas(escolhidas, QStringList{Manual} + doProduto)) return EscolhaCaracteristicas::Cancelada;
    texto = JunteCaracteristicasItem(escolhidas);
    return EscolhaCaracteristicas::Confirmada;
}
