#include "fiscal/legal/tabelas_produtos.h"

#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/records/arquivo_registros.h"
#include "fiscal/legal/campos_legais.h"
#include "printers/assinatura_ead.h"
#include "registry/arquivos_cadastros.h"
#include "registry/produtos/produtos.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace tabelas_produtos {

QString unidade(int u) {
    static const char* siglas[] = {"UN", "L", "KG", "M3"};
    return QLatin1String(u >= 0 && u <= 3 ? siglas[u] : "UN");
}

// Situation and rate of a product: S service, F substitution, T taxed with its rate, I exempt or
// untaxed, N outside the tax.
QString situacao(const RegProduto& p, bool servicoComAliquota) {
    const Valor aliq = p.leia<"ALIQUOTAICMS">();
    if (p.leia<"TIPO">() == TipoProduto::Servico && !servicoComAliquota) return QStringLiteral("S0000");
    if (p.leia<"SUBST_TRIBUTARIA">()) return QStringLiteral("F0000");
    if (aliq == Valor::deInteiro(998)) return QStringLiteral("N0000");
    if (aliq <= Valor() || aliq >= Valor::deInteiro(900)) return QStringLiteral("I0000");
    const QString letra = p.leia<"TIPO">() == TipoProduto::Servico ? QStringLiteral("S") : QStringLiteral("T");
    return letra + NumeroLegal(4, aliq.bruto() / 100);
}

QString codigo(const RegProduto& p) {
    const Valor c = p.leia<"TIPODEPRODUTO">() == 1 || p.leia<"TIPO">() == TipoProduto::Combustivel
                        ? ReturnCodigoBarrasProduto(p)
                        : p.leia<"CODIGOBARRA">();
    return NumeroLegal(14, c.parteInteira());
}

// Every active product, in file order; false when PRODUTOS.DAT cannot be read.
bool produtos(QVector<RegProduto>& lista) {
    const FimVarredura fim = VarraArquivo<LayoutProduto>(CaminhoDados("PRODUTOS.DAT"), [&](const RegProduto& p, int64_t) {
        if (!p.leia<"DELETED">()) lista.append(p);
        return false;
    });
    return fim != FimVarredura::SemArquivo && fim != FimVarredura::ErroLeitura;
}

// The table's file; the disk's failure in its own words, the signature's in the common ones.
bool grave(const QStringList& linhas, const QString& caminho, bool assinar, const QString& erroGravacao, QString& erro) {
    switch (GraveLinhasAssinadasEAD(caminho, linhas, assinar)) {
    case FalhaArquivoAssinado::Nenhuma: return true;
    case FalhaArquivoAssinado::Gravacao: erro = erroGravacao; return false;
    case FalhaArquivoAssinado::Assinatura: erro = QStringLiteral("ERRO AO GERAR ASSINATURA DIGITAL DO ARQUIVO GERADO!"); return false;
    }
    return false;
}

}  // namespace tabelas_produtos

ContribuinteTabela ContribuinteDaEmpresa() {
    const EstadoMain& e = frmMain();
    return {e.CNPJ, e.InscricaoEstadual, QString(), e.RazaoSocial};
}

bool LinhasIncisoXII(const ContribuinteTabela& c, QStringList& linhas, QString& erro) {
    using namespace tabelas_produtos;
    linhas.clear();
    const QString cnpj = NumeroLegal(14, DigitosComoNumero(TireMascara(c.cnpj)));
    QVector<RegProduto> lista;
    if (!produtos(lista)) {
        erro = QStringLiteral("Nenhum produto foi cadastrado até o momento!");
        return false;
    }
    QStringList p2;
    for (const RegProduto& p : lista)
        p2.append(QStringLiteral("P2") + cnpj + codigo(p) + TextoLegal(p.leia<"FIGURACAO">(), 50) +
                  TextoLegal(unidade(p.leia<"UNIDADE">()), 6) + situacao(p, false) +
                  CentavosLegal(12, p.leia<"VENDAFINAL">()) + QString(23, u' '));
    if (p2.isEmpty()) {
        erro = QStringLiteral("Nenhum produto ativo foi encontrado!");
        return false;
    }
    std::sort(p2.begin(), p2.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    linhas.append(QStringLiteral("P1") + cnpj + TextoLegal(TireMascara(c.ie), 14) + TextoLegal(TireMascara(c.im), 14) +
                  TextoLegal(c.nome, 50) + QString(32, u' '));
    linhas += p2;
    return true;
}

bool LinhasCotepe2504(const ContribuinteTabela& c, QStringList& linhas, QString& erro) {
    using namespace tabelas_produtos;
    linhas.clear();
    const QString cnpj = NumeroLegal(14, DigitosComoNumero(TireMascara(c.cnpj)));
    const QString ie = TextoLegal(TireMascara(c.ie), 14);
    QVector<RegProduto> lista;
    if (!produtos(lista)) {
        erro = QStringLiteral("Nenhum produto foi cadastrado até o momento!");
        return false;
    }
    QStringList p2;
    for (const RegProduto& p : lista)
        p2.append(QStringLiteral("P2") + cnpj + codigo(p) + TextoLegal(p.leia<"DESCRICAO">(), 50) +
                  TextoLegal(unidade(p.leia<"UNIDADE">()), 6) + situacao(p, true) +
                  CentavosLegal(12, p.leia<"VENDAFINAL">()));
    if (p2.isEmpty()) {
        erro = QStringLiteral("Nenhum produto ativo foi encontrado!");
        return false;
    }
    std::stable_sort(p2.begin(), p2.end(), [](const QString& a, const QString& b) { return QStringView(a).mid(16, 15) < QStringView(b).mid(16, 15); });
    linhas.append(QStringLiteral("P1") + cnpj + ie + QString(14, u' ') + TextoLegal(c.nome, 50));
    linhas += p2;
    linhas.append(QStringLiteral("P9") + cnpj + ie + NumeroLegal(6, p2.size()));
    return true;
}

QString ArquivoIncisoXII() {
    return frmMain().PastaTemp + QStringLiteral("INCISOXII_") + ReturnDataAtual().remove(u'/') + QStringLiteral(".TXT");
}

bool GereArquivoIncisoXII(const ContribuinteTabela& c, const QString& caminho, bool assinar, QString& erro) {
    QStringList linhas;
    if (!LinhasIncisoXII(c, linhas, erro)) return false;
    return tabelas_produtos::grave(linhas, caminho, assinar,
                                   QStringLiteral("Erro em disco ao gravar arquivo \"") + caminho +
                                       QStringLiteral("\". Operação cancelada!"),
                                   erro);
}

bool GereArquivoCotepe2504(const QString& pasta, const QString& nome, bool assinar, QString& erro, QString* caminho) {
    const QString p = IncluaBarraFinal(pasta.trimmed());
    if (!PastaExiste(p)) {
        erro = QStringLiteral("Caminho informado para gravação do arquivo eletrônico ") + p + QStringLiteral(" não existe.");
        return false;
    }
    if (nome.trimmed().isEmpty() || !NomeArquivoValido(nome.trimmed())) {
        erro = QStringLiteral("Nome inválido para o arquivo magnético.");
        return false;
    }
    QStringList linhas;
    if (!LinhasCotepe2504(ContribuinteDaEmpresa(), linhas, erro)) return false;
    const QString arquivo = p + nome.trimmed() + QStringLiteral(".TXT");
    if (!tabelas_produtos::grave(linhas, arquivo, assinar,
                                 QStringLiteral("Falha ao geraro o arquivo ") + arquivo +
                                     QStringLiteral("\rVerifique se o disco está cheio ou protegido contra gravação."),
                                 erro))
        return false;
    if (caminho) *caminho = arquivo;
    return true;
}
