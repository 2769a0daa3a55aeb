#include "reports/formatos.h"

#include "common/calendario.h"
#include "common/valores.h"

#include <algorithm>

QString CampoFE(const QString& texto) { return SeparadorCampos + texto + SeparadorCampos; }

QString ColunaAliquota(int tipo, const QString& aliquota) {
    if (TextoToValor(aliquota) == Valor()) {
        if (tipo == 0 || tipo == 1) return QStringLiteral("S.T");
        if (tipo == 2) return QStringLiteral("N.I");
    }
    return aliquota + QLatin1Char('%');
}

Valor ImpostoDe(Valor aliquota, Valor base) {
    // Both in ten-thousandths: the product carries 8 decimals, the division by 100 two more.
    const __int128 produto = __int128(aliquota.bruto()) * base.bruto();
    const __int128 divisor = __int128(Valor::Escala) * 100;
    __int128 q = produto / divisor;
    const __int128 r = produto % divisor;
    const __int128 dobro = (r < 0 ? -r : r) * 2;
    if (dobro > divisor || (dobro == divisor && (q % 2) != 0)) q += produto < 0 ? -1 : 1;
    return Valor::deBruto(int64_t(q));
}

Valor ImpostoDuasCasas(Valor aliquota, Valor base) { return ArredondeValor(2, ImpostoDe(aliquota, base)); }

QString Hifens(int n) { return QString(n, QLatin1Char('-')); }
QString Iguais(int n) { return QString(n, QLatin1Char('=')); }
QString SemBarras(const QString& data) { return QString(data).remove(QLatin1Char('/')); }

QString ArquivoRelatorioPeriodo(const QString& prefixo, const QString& dataInicial, const QString& dataFinal,
                                int32_t cupomInicial, int32_t cupomFinal) {
    QString nome = prefixo + SemBarras(dataInicial) + QStringLiteral(" ATE ") + SemBarras(dataFinal);
    if (cupomInicial >= 1)
        nome += QStringLiteral(" CUPOM DE ") + IntToStrZeros(8, cupomInicial) + QStringLiteral(" ATE ") + IntToStrZeros(8, cupomFinal);
    return caminho(frmMain().PastaTemp, nome + QStringLiteral(".TXT"));
}
QString Separado(Valor v) { return ValorToTexto2DecSeparador(QLatin1Char(','), v); }

QString LinhaDataPemu(int ultimaColuna) {
    const QString data = QLatin1Char('(') + ReturnDataAtual() + QLatin1Char(')');
    const QString pemu = QStringLiteral("[PEMU SISTEMAS]");
    return data + QString(qMax(1, ultimaColuna - int(data.size()) - int(pemu.size())), QLatin1Char(' ')) + pemu;
}

#include "common/caminhos.h"
#include "common/estado.h"
#include "data/records/layouts_produtos.h"
#include "data/records/registros_ordenados.h"

#include <QHash>

Valor ImpostoDeProduto(Valor aliquota, Valor a, Valor b) {
    // Ten-thousandths thrice: twelve decimals, less the four kept and the two of the percentage.
    const __int128 produto = __int128(aliquota.bruto()) * a.bruto() * b.bruto();
    const __int128 divisor = __int128(Valor::Escala) * Valor::Escala * 100;
    __int128 q = produto / divisor;
    const __int128 r = produto % divisor;
    const __int128 dobro = (r < 0 ? -r : r) * 2;
    if (dobro > divisor || (dobro == divisor && (q % 2) != 0)) q += produto < 0 ? -1 : 1;
    return Valor::deBruto(int64_t(q));
}

struct GruposProdutos::Dados {
    std::unique_ptr<ArquivoRegistros> arquivo;
    QHash<int32_t, QString> nomes;
};

GruposProdutos::GruposProdutos() : d_(new Dados) {
    d_->arquivo = abraArquivoRegistros(caminho(frmMain().PastaDados, QStringLiteral("PRODUTOS_GRUPOS.DAT")),
                                       RegProdutoGrupo::Tamanho, ModoAbertura::Leitura);
}

GruposProdutos::~GruposProdutos() { delete d_; }

QString GruposProdutos::nome(int32_t chave) {
    auto achado = d_->nomes.constFind(chave);
    if (achado != d_->nomes.constEnd()) return *achado;
    QString nome;
    RegProdutoGrupo g;
    if (d_->arquivo && BusqueRegistroPorChave(*d_->arquivo, chave, g) >= 0) nome = g.leia<"NOMEGRUPO">().trimmed();
    d_->nomes.insert(chave, nome);
    return nome;
}

void CorrijaParcelas(const QList<Valor>& totais, QList<Valor>& parcelas, Valor diferenca) {
    if (parcelas.isEmpty()) return;
    QList<int> ordem;
    for (int i = 0; i < parcelas.size(); ++i) ordem << i;
    std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) { return totais[a] < totais[b]; });
    const Valor centavo = Valor::deBruto(100);
    while (diferenca >= centavo || diferenca <= -centavo) {
        for (int i : ordem) {
            if (diferenca < centavo && diferenca > -centavo) break;
            const Valor passo = diferenca > Valor() ? centavo : -centavo;
            parcelas[i] += passo;
            diferenca -= passo;
        }
    }
}
