#include "reports/produtividade_funcionarios.h"

#include "common/campos.h"
#include "common/ordenacao.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "registry/employees/funcionarios.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

namespace {

int32_t CodigoPemuDaChave(int32_t chave) {
    RegFuncionario f;
    if (chave <= 0 || !ReturnFuncionario_ByIndex(f, chave)) return 0;
    return f.leia<"CODIGOPEMU">();
}

}  // namespace

bool ReturnProdutividadeFuncionarios(int32_t Caixa, int Modo, Valor& Total, QStringList& Linhas, QString& mensagem) {
    Total = Valor();
    Linhas.clear();
    mensagem.clear();
    if (Caixa <= 1999999) return false;
    if (!QFileInfo::exists(ArquivoFuncionarios())) {
        mensagem = QStringLiteral("Nenhum funcionário cadastrado até o momento!");
        return false;
    }
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringList{
        QStringLiteral("select CUPOM_MAIN.VENDEDOR_COD, CUPOM_MAIN.OPERADOR_CODPEMU, CUPOM_ITENS.VENDEDOR_CODPEMU,"),
        QStringLiteral("       CUPOM_ITENS.QUANTIDADE, CUPOM_ITENS.TOTAL"),
        QStringLiteral("from  CUPOM_MAIN"),
        QStringLiteral("join  CUPOM_ITENS on CUPOM_ITENS.INDEXFIELD_CUPOM_MAIN = CUPOM_MAIN.INDEXFIELD"),
        QStringLiteral("where CUPOM_MAIN.COD_CAIXA = :CAIXA and CUPOM_MAIN.INDEXFIELD > 0 and CUPOM_MAIN.CANCELADO = 'F'"),
        QStringLiteral("  and CUPOM_ITENS.CANCELADO = 'F' and CUPOM_ITENS.TIPOITEM = '1'"),
        QStringLiteral("order by CUPOM_MAIN.INDEXFIELD, CUPOM_ITENS.NUMERO_ITEM")});
    q->parametro("CAIXA", ValorSQL(Caixa));
    if (!q->abra()) {
        mensagem = QStringLiteral("Nenhum cupom fiscal foi emitido até o momento!");
        return false;
    }
    struct Soma {
        int32_t codigo;
        int64_t abastecimentos = 0;
        Valor volume, valor;
    };
    QList<Soma> somas;
    for (; !q->eof(); q->proximo()) {
        int32_t codigo = q->campo(QStringLiteral("VENDEDOR_CODPEMU")).inteiro();
        if (codigo <= 0) {
            const int32_t vendedor = q->campo(QStringLiteral("VENDEDOR_COD")).inteiro();
            codigo = vendedor < 0 ? q->campo(QStringLiteral("OPERADOR_CODPEMU")).inteiro() : CodigoPemuDaChave(vendedor);
        }
        const Valor quantidade = q->campo(QStringLiteral("QUANTIDADE")).valor();
        Total += Modo == ProdutividadeModo::Volume ? quantidade : Valor::deInteiro(1);
        auto it = std::find_if(somas.begin(), somas.end(), [&](const Soma& s) { return s.codigo == codigo; });
        if (it == somas.end()) it = somas.insert(somas.end(), Soma{codigo});
        ++it->abastecimentos;
        it->volume += quantidade;
        it->valor += q->campo(QStringLiteral("TOTAL")).valor();
    }
    for (const Soma& s : somas)
        Linhas << JunteCamposDelimitados(DelimitadorCampos, {QString::number(s.codigo), QString::number(s.abastecimentos),
                                                              ValorToTexto3Dec(s.volume), ValorToTexto(s.valor)});
    return !Linhas.isEmpty();
}

QColor CorPaleta(int indice) {
    static const std::array<QColor, 16> cores = {
        QColor(0, 128, 0),   QColor(128, 128, 0), QColor(255, 0, 0),     QColor(255, 255, 0), QColor(0, 0, 255),   QColor(128, 0, 0),
        QColor(128, 128, 128), QColor(0, 255, 255), QColor(128, 0, 128), QColor(192, 192, 192), QColor(0, 0, 128), QColor(0, 128, 128),
        QColor(255, 0, 255), QColor(0, 255, 0),   QColor(255, 255, 255), QColor(0, 0, 0)};
    return cores[size_t((indice - 1) % 16)];
}

QString ProdutividadeFuncionarios::medida(Valor v) const {
    // Litres are shown and summed with their three decimals.
    return ValorToTextoMilhar(Modo == ProdutividadeModo::Volume ? 3 : 0, v);
}

QString ProdutividadeFuncionarios::Titulo() const {
    return Modo == ProdutividadeModo::Volume
               ? QStringLiteral("   PRODUTIVIDADE DOS FUNCIONÁRIOS NA VENDA DE COMBUSTÍVEIS (VOLUME)")
               : QStringLiteral("   PRODUTIVIDADE DOS FUNCIONÁRIOS NA VENDA DE COMBUSTÍVEIS (Nº DE ABASTECIMENTOS)");
}

bool ProdutividadeFuncionarios::Monte(bool pizza, QString& mensagem) {
    QStringList linhas;
    Valor total;
    if (!ReturnProdutividadeFuncionarios(Caixa, Modo, total, linhas, mensagem)) {
        if (!mensagem.isEmpty()) mensagem += QStringLiteral("\r");
        mensagem += SemVendasCombustivel;
        return false;
    }
    Sort_TXTFile(DelimitadorCampos, linhas, QStringLiteral("0"), true, 60, 8);
    Total = total;
    Barras.clear();
    Legenda.clear();
    TextoTotal = Modo == ProdutividadeModo::Volume ? QStringLiteral("Volume total: ") + medida(total)
                                                   : QStringLiteral("Total de abastecimentos: ") + medida(total);
    int cor = 0;
    for (const QString& l : linhas) {
        QStringList f;
        SepareCamposMinimo(DelimitadorCampos, l, f, 4);
        const int32_t codigoPemu = TextoToInteiro(f[0]);
        int32_t codigo = 0;
        QString nome = QStringLiteral("FUNCIONÁRIO NÃO IDENTIFICADO");
        if (codigoPemu >= 1) {
            RegFuncionario r;
            // An attendant without a live record stays out of chart and legend; his figures stay
            // in the total.
            if (!ReturnFuncionario_ByCodigoPemu(codigoPemu, r)) continue;
            codigo = r.leia<"CODIGO">();
            nome = r.leia<"NOME">().trimmed();
        }
        cor = cor >= 16 ? 1 : cor + 1;
        const Valor v = Modo == ProdutividadeModo::Volume ? TextoToValor3Dec(f[2]) : TextoToValor(f[1]);
        const QString codigo3 = IntToStrZeros(3, codigo);
        Barras << BarraProdutividade{pizza ? codigo3 + QStringLiteral(" (") + medida(v) + QStringLiteral(") = ") : codigo3, cor, v};
        LinhaLegendaProdutividade lg{codigo, nome, cor, v, {}};
        Valor pct;
        if (total > Valor()) {
            // Half up to two decimals.
            const Valor p4 = v.vezes(Valor::deInteiro(100)).divididoPor(total);
            pct = Valor::deBruto((p4.bruto() + 50) / 100 * 100);
        }
        lg.total = medida(v) + QStringLiteral(" (") + ValorToTexto(pct) + QStringLiteral("%)");
        Legenda << lg;
    }
    std::stable_sort(Legenda.begin(), Legenda.end(),
                     [](const LinhaLegendaProdutividade& a, const LinhaLegendaProdutividade& b) { return a.medida > b.medida; });
    return true;
}

QStringList ProdutividadeFuncionarios::LinhasImpressao(int colunas) const {
    const bool largo = colunas >= 48;
    const int largura = largo ? 48 : 40;
    const QString traco(largura, u'-');
    const QString titulo = QStringLiteral("PRODUTIVIDADE DOS FUNCIONARIOS");
    QStringList l;
    l << QString((largura - titulo.size()) / 2, u' ') + titulo << QString()
      << QStringLiteral("(") + relogio().agora().date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(")") << traco
      << (largo ? QStringLiteral("COD FUNCIONARIO                     TOTAL    (%)")
                : QStringLiteral("COD FUNCIONARIO             TOTAL    (%)"))
      << traco;
    Valor soma;
    for (const LinhaLegendaProdutividade& lg : Legenda) {
        const QString pct = lg.total.mid(lg.total.indexOf(u'(') + 1).remove(QStringLiteral("%)"));
        l << IntToStrZeros(3, lg.codigo) + u' ' + lg.nome.left(largo ? 26 : 18).leftJustified(largo ? 26 : 18) + u' ' +
                 medida(lg.medida).rightJustified(10) + u' ' + pct.rightJustified(6);
        soma += lg.medida;
    }
    l << traco << QStringLiteral("TOTAL") + medida(soma).rightJustified(largo ? 36 : 28) << traco;
    return l;
}
