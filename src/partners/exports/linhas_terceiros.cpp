#include "partners/exports/linhas_terceiros.h"

#include "common/calendario.h"
#include "common/valores.h"

namespace terceiros {

namespace {

bool encaixe(QString& linha, const std::optional<QString>& campo, const char* nome, QString* motivo) {
    if (campo) {
        linha += *campo;
        return true;
    }
    if (motivo) *motivo = QStringLiteral("valor não cabe no campo ") + QLatin1String(nome);
    return false;
}

QString zeros(int largura) { return QString(largura, u'0'); }
QString brancos(int largura) { return QString(largura, u' '); }

}  // namespace

QString Inteiro(int largura, int64_t numero) {
    const QString t = IntToStrZeros(largura, numero < 0 ? 0 : numero);
    return t.left(largura);
}

QString Documento(int64_t numero) { return Inteiro(6, numero < 0 ? 0 : numero % 1000000); }

namespace {

QString digitosMontante(int decimais, Valor valor) {
    static constexpr int64_t passo[] = {10000, 1000, 100, 10, 1};
    int64_t bruto = valor.bruto();
    if (bruto < 0) bruto = bruto == INT64_MIN ? INT64_MAX : -bruto;
    return QString::number(bruto / passo[qBound(0, decimais, 4)]);
}

}  // namespace

std::optional<QString> Montante(int largura, int decimais, Valor valor) {
    const QString digitos = digitosMontante(decimais, valor);
    if (digitos.size() > largura) return std::nullopt;
    return digitos.rightJustified(largura, u'0');
}

QString MontanteCortado(int largura, int decimais, Valor valor) {
    return digitosMontante(decimais, valor).rightJustified(largura, u'0').left(largura);
}

QString Numero(int largura, Valor valor) { return ValorToTextoLargura(largura, valor); }

QString DataTexto(const QString& data) {
    if (!DataValida(data)) return brancos(6);
    return data.left(2) + data.mid(3, 2) + data.mid(8, 2);
}

QString Data(int32_t dia) { return dia > 0 ? DataTexto(DiaSerialToData(dia)) : brancos(6); }

QString HoraMinutos(int32_t minutos) {
    if (minutos < 0 || minutos >= 24 * 60) return brancos(6);
    return Inteiro(2, minutos / 60) + Inteiro(2, minutos % 60) + QStringLiteral("00");
}

QString HoraSegundos(int32_t segundos) {
    if (segundos < 0 || segundos >= 24 * 3600) return brancos(6);
    return Inteiro(2, segundos / 3600) + Inteiro(2, segundos / 60 % 60) + Inteiro(2, segundos % 60);
}

QString HoraTextoCurta(const QString& hora) {
    if (!HoraValida(hora)) return brancos(6);
    return hora.left(2) + hora.mid(3, 2) + brancos(2);
}

QString Texto(int largura, const QString& texto) { return texto.left(largura).leftJustified(largura, u' '); }

QString LinhaCabeca(const Cabeca& c) {
    return Texto(2, c.tipo) + c.especie + Inteiro(3, c.terminal) + Documento(c.documento) + Inteiro(3, c.vendedor) +
           Texto(6, c.data) + Texto(6, c.hora);
}

QString CategoriaItem(const ItemTerceiros& item) {
    if (item.icmsST) return QStringLiteral("03");
    if (item.isento) return QStringLiteral("02");
    const int64_t a = item.aliquota.bruto();
    if (a == 180000) return QStringLiteral("01");
    if (a == 70000) return QStringLiteral("04");
    if (a == 120000) return QStringLiteral("05");
    if (a == 250000) return QStringLiteral("06");
    if (a == 84000) return QStringLiteral("07");
    return QStringLiteral("00");
}

QString LinhaItem(Cabeca cabeca, const ItemTerceiros& item, bool segundaLinha, QString* motivo) {
    cabeca.tipo = QStringLiteral("IT");
    cabeca.especie = segundaLinha ? u'C' : u'N';
    QString l = LinhaCabeca(cabeca) + QStringLiteral("00");
    if (!encaixe(l, Montante(10, 2, item.total), "total do item", motivo)) return {};
    const Valor desconto = item.descontoAcrescimo < Valor() ? item.descontoAcrescimo : Valor();
    if (!encaixe(l, Montante(10, 2, desconto), "desconto do item", motivo)) return {};
    if (!encaixe(l, Montante(9, 3, item.quantidade), "quantidade", motivo)) return {};
    l += Numero(13, item.codigoBarras) + Texto(20, item.descricao) + CategoriaItem(item);
    l += (item.cancelado && !segundaLinha) ? u'C' : u'0';
    l += QStringLiteral("0N");
    // The till marks an exempt item's rate 999 and a non-taxed one's 998: the field keeps their
    // first four digits, as the format cuts a longer value; the category tells them apart.
    l += MontanteCortado(4, 2, item.aliquota);
    l += zeros(10) + QStringLiteral("N000......");
    return l;
}

QString LinhaPagamento(const Cabeca& cabeca, const PagamentoTerceiros& p, QString* motivo) {
    Cabeca c = cabeca;
    c.tipo = QStringLiteral("FI");
    c.especie = u'N';
    QString l = LinhaCabeca(c) + Inteiro(2, p.codigoForma);
    if (!encaixe(l, Montante(10, 2, p.valor), "valor do pagamento", motivo)) return {};
    l += Inteiro(2, p.formaTroco);
    if (!encaixe(l, Montante(10, 2, p.troco), "troco", motivo)) return {};
    l += QStringLiteral("00V") + Numero(7, p.codigoCliente) + Numero(14, p.documentoCliente) + brancos(5);
    l += p.cnpj ? u'J' : u'F';
    l += QStringLiteral("1 ") + (p.nsu > 0 ? Inteiro(6, p.nsu) : zeros(6)) + brancos(10) + Data(p.diaDeposito) + zeros(6) +
         u' ' + Inteiro(2, p.codigoCartao) + Inteiro(3, p.vendedor) + QStringLiteral(" 00");
    return l;
}

QString LinhaCancelamento(const Cabeca& cabeca, int64_t cupom, int64_t cancelamento, int32_t vendedor,
                          const QString& nomeVendedor) {
    Cabeca c = cabeca;
    c.tipo = QStringLiteral("RC");
    c.especie = u'N';
    return LinhaCabeca(c) + Documento(cupom) + Documento(cancelamento) + Inteiro(3, vendedor) + Texto(20, nomeVendedor) +
           QString(58, u'.');
}

QString LinhaMovimento(const MovimentoTerceiros& m, QString* motivo) {
    Cabeca c;
    c.tipo = QStringLiteral("FI");
    c.especie = u'N';
    c.terminal = m.terminal;
    c.documento = m.coo;
    c.data = Data(m.dia);
    c.hora = (m.minutos >= 0 && m.minutos < 24 * 60) ? HoraMinutos(m.minutos).left(4) + brancos(2) : brancos(6);
    QString l = LinhaCabeca(c) + Inteiro(2, m.codigoForma);
    if (!encaixe(l, Montante(10, 2, m.valor), "valor do movimento", motivo)) return {};
    l += QStringLiteral("00") + zeros(10) + QStringLiteral("00") + (m.sangria ? u'S' : u'R') + zeros(7) + zeros(14) +
         brancos(5) + QStringLiteral("F0 ") + brancos(16) + Data(m.dia) + brancos(9) + Inteiro(3, m.funcionario) +
         brancos(3);
    return l;
}

QString LinhaTotais(const Cabeca& cabeca, const TotaisTerceiros& t, QString* motivo) {
    Cabeca c = cabeca;
    c.tipo = QStringLiteral("LT");
    QString l = LinhaCabeca(c);
    if (!encaixe(l, Montante(16, 2, t.gtInicial), "GT inicial", motivo)) return {};
    if (!encaixe(l, Montante(16, 2, t.gtFinal), "GT final", motivo)) return {};
    if (!encaixe(l, Montante(10, 2, t.cancelamentos), "cancelamentos", motivo)) return {};
    if (!encaixe(l, Montante(10, 2, t.descontos), "descontos", motivo)) return {};
    l += zeros(10) + Documento(t.cooInicial) + Documento(t.cooFinal) + Inteiro(6, t.crz) + Inteiro(6, t.cuponsValidos);
    if (!encaixe(l, Montante(7, 2, t.acrescimos), "acréscimos", motivo)) return {};
    return l;
}

QString CategoriaTotalizador(const QString& codigo) {
    const QString c = codigo.trimmed().toUpper();
    if (c == u"I") return QStringLiteral("02");
    if (c == u"F") return QStringLiteral("03");
    bool ok = false;
    const Valor taxa = TextoToValor(c, &ok);
    if (!ok) return {};
    if (taxa == Valor::deInteiro(18)) return QStringLiteral("01");
    if (taxa == Valor::deInteiro(7)) return QStringLiteral("04");
    if (taxa == Valor::deInteiro(12)) return QStringLiteral("05");
    if (taxa == Valor::deInteiro(25)) return QStringLiteral("06");
    return {};
}

QString LinhaAliquota(const Cabeca& cabeca, const QString& codigo, Valor total, QString* motivo) {
    const QString categoria = CategoriaTotalizador(codigo);
    if (categoria.isEmpty()) return {};
    Cabeca c = cabeca;
    c.tipo = QStringLiteral("TB");
    c.especie = u'Z';
    Valor imposto;
    if (categoria != u"02" && categoria != u"03")
        imposto = ArredondeValor(2, total.vezes(TextoToValor(codigo.trimmed())).divididoPor(Valor::deInteiro(100)));
    QString l = LinhaCabeca(c) + categoria;
    if (!encaixe(l, Montante(10, 2, total), "total da alíquota", motivo)) return {};
    if (!encaixe(l, Montante(10, 2, imposto), "imposto da alíquota", motivo)) return {};
    return l + QString(71, u'.');
}

}  // namespace terceiros
