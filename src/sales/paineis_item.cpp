#include "sales/paineis_item.h"

#include "common/caminhos.h"
#include "common/valores.h"
#include "registry/produtos/produtos.h"
#include "sales/lista_itens.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The file of that name in the folder whatever the case its writer gave it; empty when absent.
QString arquivoFotoExistente(const QString& pasta, const QString& nome) {
    const QString arquivo = encontreArquivo(pasta, nome);
    return QFileInfo::exists(arquivo) ? arquivo : QString();
}

// Every product shown looks for its picture: its four names in one look at the folder.
QString primeiraFotoExistente(const QString& pasta, int64_t codigo, int largura) {
    const QString simples = QString::number(codigo);
    const QString comZeros = IntToStrZeros(largura, codigo);
    return primeiroExistente(pasta, {simples + ".BMP", simples + ".JPG", comZeros + ".BMP", comZeros + ".JPG"});
}

}  // namespace

FotoProduto::Escolha FotoProduto::ExibaFotoProduto(const QString& pastaImagens, int64_t codigoBarras) {
    QString escolhida;
    if (codigoBarras > 0) {
        escolhida = primeiraFotoExistente(pastaImagens, codigoBarras, 13);
        // The default is looked up only for "no product"; here it serves once remembered.
        if (escolhida.isEmpty()) escolhida = padrao_;
        if (escolhida.isEmpty()) return {Acao::Ocultar, {}};
    } else {
        if (QFileInfo(atual_).fileName().contains(QLatin1String("PADRAO."), Qt::CaseInsensitive)) return {Acao::Nada, {}};
        if (padrao_.isEmpty()) {
            padrao_ = arquivoFotoExistente(pastaImagens, QStringLiteral("PADRAO.JPG"));
            if (padrao_.isEmpty()) padrao_ = arquivoFotoExistente(pastaImagens, QStringLiteral("PADRAO.BMP"));
        }
        if (padrao_.isEmpty()) return {Acao::Ocultar, {}};
        escolhida = padrao_;
    }
    if (escolhida == atual_) return {Acao::Mostrar, escolhida};
    return {Acao::Carregar, escolhida};
}

QString ArquivoFotoSugestao(const QString& pastaImagens, int64_t codigoBarras) {
    return primeiraFotoExistente(pastaImagens, codigoBarras, 14);
}

const char* const LegendaLinhaMensagem = "PDV - Automação comercial para postos de combustíveis";

LinhaMensagem MostreMensagemUsuario(const QString& texto) {
    if (texto.isEmpty()) return {QString::fromUtf8(LegendaLinhaMensagem), false, false};
    return {QStringLiteral("  ") + texto, true, true};
}

SugestoesCompra ExibaCompreTambem(const RegProduto& produto, const QString& pastaImagens) {
    SugestoesCompra s;
    const int32_t codigos[2] = {produto.leia<"SUGESTAO1_CODIGOPEMU">(), produto.leia<"SUGESTAO2_CODIGOPEMU">()};
    s.pedidas = codigos[0] > 0 || codigos[1] > 0;
    for (int i = 0; i < 2; ++i) {
        if (codigos[i] <= 0) continue;
        RegProduto sugerido;
        if (!ReturnProdutoMain_ByCodigoPemu(codigos[i], 0, sugerido)) continue;
        SugestaoCompra& slot = s.vagas[i];
        slot.indice = sugerido.leia<"INDEXFIELD">();
        slot.descricao = sugerido.leia<"DESCRICAO">();
        slot.valor = "R$ " + ValorToTextoMilhar(2, sugerido.leia<"VENDAFINAL">());
        const int64_t codigo = sugerido.leia<"CODIGOBARRA">().parteInteira();
        slot.codigoBarras = QString::number(codigo);
        slot.foto = ArquivoFotoSugestao(pastaImagens, codigo);
    }
    return s;
}

int DecimaisPreco(const QString& tipoBico) { return tipoBico == QLatin1String("Tipo") ? 2 : 3; }

bool VendaFinalExit(QString& texto, int decimais) {
    const Valor preco = TextoToValor3Dec(texto);
    if (preco.bruto() <= 0) return false;
    texto = ValorToTextoMilhar(decimais, preco);
    return true;
}

QString VendaFinalChange(const QString& quantidade, const QString& preco, int decimais) {
    const Valor total = ArredondeValor(decimais, TextoToValor3Dec(quantidade).vezes(TextoToValor3Dec(preco)));
    if (total.bruto() <= 0) return {};
    return ValorToTextoMilhar(decimais, total);
}

QString ReturnNomeTipoItem(int16_t tipo) {
    switch (tipo) {
    case 0: return QStringLiteral("produtos");
    case 1: return QStringLiteral("combustíveis");
    case 2: return QStringLiteral("serviços");
    default: return {};
    }
}

QString ReturnTextoMinasLegal(const QString& uf, const QString& cnpj, const QDate& hoje, Valor totalDocumento) {
    if (uf.trimmed().toUpper() != QLatin1String("MG")) return {};
    QString digitosCnpj;
    for (QChar c : cnpj)
        if (c.isDigit()) digitosCnpj += c;
    QString total;
    for (QChar c : ValorToTexto(totalDocumento))
        if (c.isDigit()) total += c;
    return "MINAS LEGAL: " + IntToStrZeros(14, digitosCnpj.toLongLong()) + ' ' + hoje.toString(QStringLiteral("ddMMyyyy")) +
           ' ' + total;
}

bool ExisteDescontoAcrescimoItem(const ListaItens& lista) {
    for (int linha = 1; linha < lista.linhas(); ++linha)
        if (TextoToValor(lista.celula(ColunaLista::DescontoAcrescimo, linha)).bruto() != 0) return true;
    return false;
}

bool EncerrantesDigitadosRecentes(const QString& pastaTemp, int32_t chaveCaixa, const QDateTime& agora) {
    const QString arquivo = encontreArquivo(pastaTemp, QStringLiteral("DIGITADO.ENC"));
    QFile f(arquivo);
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return false;
    const QString linha1 = QString::fromLatin1(f.readLine()).trimmed();
    const QString linha2 = QString::fromLatin1(f.readLine()).trimmed();
    f.close();
    // A file cut before its shift line names no shift: not ours, left for its writer.
    if (TextoToInteiro(linha2) != chaveCaixa || linha2.isEmpty()) return false;
    if (linha1.left(10) != agora.date().toString(QStringLiteral("dd/MM/yyyy"))) {
        QFile::remove(arquivo);
        return false;
    }
    const QTime salva = QTime::fromString(linha1.mid(10).trimmed().left(5), QStringLiteral("HH:mm"));
    const QTime hora = QTime::fromString(agora.time().toString(QStringLiteral("HH:mm")), QStringLiteral("HH:mm"));
    const int minutos = salva.isValid() ? (hora.hour() * 60 + hora.minute()) - (salva.hour() * 60 + salva.minute()) : 16;
    if (minutos <= 15) return true;
    QFile::remove(arquivo);
    return false;
}
