#include "printers/simulador/mp20_simulado.h"

#include "common/codec.h"
#include "common/valores.h"
#include "printers/protocolo_mp20.h"
#include "printers/simulador/memorias_simuladas.h"

namespace {

// A fixed-width field of digits read with the given decimals; anything else is a wrong type.
bool leiaDigitos(const QString& campo, int decimais, Valor& valor) {
    const QString t = campo.trimmed();
    if (t.isEmpty() || t.size() > 18) return false;
    if (t.contains(',')) {
        bool ok = false;
        valor = TextoToValor4Dec(t, &ok);
        return ok;
    }
    for (QChar c : t)
        if (!c.isDigit()) return false;
    int64_t escala = 1;
    for (int i = decimais; i < 4; ++i) escala *= 10;
    valor = Valor::deBruto(t.toLongLong() * escala);
    return true;
}

QString centavos(Valor v, int largura) {
    const int64_t c = v.bruto() / 100;
    return IntToStrZeros(largura, c < 0 ? -c : c);
}

class Interprete {
public:
    Interprete(ECFSimulado& ecf, const QStringList& campos) : ecf_(ecf), c_(campos) {}

    StatusECF execute(const QString& numero, QByteArray& dados);

private:
    const QString& campo(int i) const { return c_[i]; }
    bool faltam(int n) const { return c_.size() < n; }
    StatusECF variavel(const QString& nome, QByteArray& dados);
    // A reading's lines as the data the program writes to its file, with the file switch's NUL or
    // carriage return (the program ends the file itself: a cut one is not the printer's to make).
    QByteArray linhasLeitura(const QStringList& linhas) const {
        const QByteArray bytes = Codec::paraWin1252(linhas.join("\r\n"));
        return ecf_.falhas().arquivo == QLatin1String("CORTE") ? bytes : DefeitoNoArquivo(ecf_.falhas().arquivo, bytes);
    }
    StatusECF item(bool departamento);

    ECFSimulado& ecf_;
    const QStringList& c_;
};

StatusECF Interprete::item(bool departamento) {
    if (faltam(6)) return ecf_.recuse(RecusaECF::NumeroParametros);
    ItemECFSimulado i;
    i.codigo = campo(0).trimmed();
    i.descricao = campo(1).trimmed();
    i.aliquota = campo(2);
    const QString qtd = campo(3).trimmed(), preco = campo(4).trimmed(), desconto = campo(5).trimmed();
    // Command 56 tells its formats by width: seven quantity digits carry three decimals, four
    // carry two; a four-digit discount is a percentage.
    const int decimaisQtd = departamento ? (qtd.size() == 7 ? 3 : 2) : 0;
    const bool percentual = departamento && desconto.size() == 4;
    if (!leiaDigitos(qtd, decimaisQtd, i.quantidade) || !leiaDigitos(preco, departamento ? 3 : 2, i.preco) ||
        !leiaDigitos(desconto, 2, i.desconto))
        return ecf_.recuse(RecusaECF::TipoParametro);
    return ecf_.vendaItem(i, percentual);
}

StatusECF Interprete::variavel(const QString& nome, QByteArray& dados) {
    const EstadoECFSimulado& e = ecf_.dados();
    const QDateTime agora = ecf_.agora();
    QString texto;
    if (nome == "00") texto = e.NumeroSerie;
    else if (nome == "03") texto = centavos(e.GrandeTotal, 18);
    else if (nome == "14") texto = IntToStrZeros(4, e.NumeroCaixa);
    else if (nome == "17") {
        uint8_t flags = 0;
        if (e.Documento != DocumentoECF::Livre) flags |= 1;
        if (e.Documento == DocumentoECF::Pagamento) flags |= 2;
        if (e.HorarioVerao) flags |= 4;
        if (ecf_.reducaoZFeitaHoje()) flags |= 8;
        if (e.Documento == DocumentoECF::Cupom || e.Documento == DocumentoECF::Pagamento) flags |= 32;
        if (ecf_.memoriaFiscalLotada()) flags |= 128;
        dados = QByteArray(1, char(flags));
        return ecf_.sucesso();
    } else if (nome == "20" || nome == "21") texto = "U";
    else if (nome == "23") texto = agora.toString("ddMMyyhhmmss");
    else if (nome == "26")
        texto = e.DataUltimaReducao.isValid() ? e.DataUltimaReducao.toString("ddMMyy") + e.HoraUltimaReducao
                                              : QString(12, '0');
    else if (nome == "27") texto = e.DataMovimento.isValid() ? e.DataMovimento.toString("ddMMyy") : "000000";
    else if (nome == "28") texto = e.Truncamento ? "000" : "255";
    else if (nome == "29") {
        // One bit per rate position, the first position in the highest bit of the first byte.
        uint16_t iss = 0;
        for (int i = 0; i < e.Aliquotas.size() && i < 16; ++i)
            if (e.Aliquotas[i].iss) iss |= uint16_t(0x8000 >> i);
        dados = QByteArray{1, char(iss >> 8)} + QByteArray(1, char(iss & 0xFF));
        return ecf_.sucesso();
    } else if (nome == "253") texto = "255255000";
    else return ecf_.sucesso();  // a variable this printer does not keep: no data
    dados = Codec::paraWin1252(texto);
    return ecf_.sucesso();
}

StatusECF Interprete::execute(const QString& numero, QByteArray& dados) {
    const int n = numero.toInt();
    switch (n) {
    case 0: return ecf_.abreCupom(c_.value(0), {}, {});
    case 1: return faltam(1) ? ecf_.recuse(RecusaECF::NumeroParametros) : ecf_.programaMoeda(campo(0));
    case 5: return ecf_.reducaoZ();
    case 6: return ecf_.leituraX();
    case 7: {
        Valor taxa;
        if (faltam(1)) return ecf_.recuse(RecusaECF::NumeroParametros);
        if (campo(0).size() != 4 || !leiaDigitos(campo(0), 2, taxa)) return ecf_.recuse(RecusaECF::TipoParametro);
        return ecf_.programaAliquota(taxa, c_.value(1) == "1");
    }
    case 8: {
        // Reading of the fiscal memory: "00" + six digits are reduction counters, else DDMMYY
        // dates; "I" prints it, "R" sends it on the line.
        if (faltam(3)) return ecf_.recuse(RecusaECF::NumeroParametros);
        FaixaMemoriaFiscal f;
        f.porData = !campo(0).startsWith(QLatin1String("00"));
        if (f.porData) {
            f.dataInicial = QDate::fromString(campo(0).left(4) + "20" + campo(0).mid(4), "ddMMyyyy");
            f.dataFinal = QDate::fromString(campo(1).left(4) + "20" + campo(1).mid(4), "ddMMyyyy");
        } else {
            f.inicial = campo(0).toInt();
            f.final_ = campo(1).toInt();
        }
        if (campo(2) == QLatin1String("I")) return ecf_.leituraMemoriaFiscal(f, true);
        if (campo(2) != QLatin1String("R")) return ecf_.recuse(RecusaECF::TipoParametro);
        QStringList linhas;
        const StatusECF s = ecf_.leituraMemoriaFiscal(f, true, &linhas);
        if (s.executado()) dados = linhasLeitura(linhas);
        return s;
    }
    case 9: return item(false);
    case 10: {
        if (faltam(4)) return ecf_.recuse(RecusaECF::NumeroParametros);
        Valor pago, ajuste;
        if (!leiaDigitos(campo(1), 2, pago)) return ecf_.recuse(RecusaECF::TipoParametro);
        const QString tipo = campo(2);
        int mensagem = 3;
        if (tipo == "d" || tipo == "a") {
            if (faltam(5) || !leiaDigitos(campo(3), 2, ajuste)) return ecf_.recuse(RecusaECF::TipoParametro);
            if (tipo == "d") ajuste = -ajuste;
            mensagem = 4;
        } else if (tipo != "D") {
            return ecf_.recuse(RecusaECF::TipoParametro);
        }
        return ecf_.fechaCupom({}, ajuste, pago, c_.value(mensagem));
    }
    case 13: return ecf_.cancelaItemAnterior();
    case 14: return ecf_.cancelaCupom();
    case 18: return ecf_.programaHorarioVerao();
    case 19: {
        StatusECF s = ecf_.estadoAtual();
        s.st2 &= uint8_t(~4);  // the serial status reports no cancellation rule
        return s;
    }
    case 20: return faltam(1) ? ecf_.recuse(RecusaECF::NumeroParametros) : ecf_.imprimaRelatorio(campo(0));
    case 21:
        return ecf_.dados().Documento == DocumentoECF::Vinculado ? ecf_.fechaVinculado() : ecf_.fechaRelatorio();
    case 22: return ecf_.acionaGaveta();
    case 25: {
        Valor valor;
        if (faltam(2)) return ecf_.recuse(RecusaECF::NumeroParametros);
        if (!leiaDigitos(campo(1), 2, valor)) return ecf_.recuse(RecusaECF::TipoParametro);
        if (campo(0) == "SA") return ecf_.sangria(valor);
        if (campo(0) == "SU") return ecf_.suprimento(valor, {});
        return ecf_.recuse(RecusaECF::TipoParametro);
    }
    case 26: {
        const EstadoECFSimulado& e = ecf_.dados();
        QString t = IntToStrZeros(2, e.Aliquotas.size());
        for (const AliquotaECFSimulada& a : e.Aliquotas) t += centavos(a.taxa, 4);
        dados = Codec::paraWin1252(t);
        return ecf_.sucesso();
    }
    case 29: dados = Codec::paraWin1252("0000" + centavos(ecf_.subtotal(), 14)); return ecf_.sucesso();
    case 30: dados = Codec::paraWin1252(IntToStrZeros(6, ecf_.dados().COO)); return ecf_.sucesso();
    case 31: {
        if (faltam(1)) return ecf_.recuse(RecusaECF::NumeroParametros);
        bool ok = false;
        const int item = campo(0).toInt(&ok);
        return ok ? ecf_.cancelaItem(item) : ecf_.recuse(RecusaECF::TipoParametro);
    }
    case 32: {
        if (faltam(2)) return ecf_.recuse(RecusaECF::NumeroParametros);
        Valor ajuste;
        if (!leiaDigitos(campo(1), 2, ajuste)) return ecf_.recuse(RecusaECF::TipoParametro);
        if (campo(0) == "D") ajuste = Valor();
        else if (campo(0) == "d") ajuste = -ajuste;
        else if (campo(0) != "a") return ecf_.recuse(RecusaECF::TipoParametro);
        return ecf_.iniciaFechamento(ajuste);
    }
    case 33: {
        if (faltam(2)) return ecf_.recuse(RecusaECF::NumeroParametros);
        Valor valor;
        if (!leiaDigitos(campo(1), 2, valor)) return ecf_.recuse(RecusaECF::TipoParametro);
        return ecf_.efetuaPagamento(campo(0), valor);
    }
    case 34: return ecf_.terminaFechamento(c_.value(0));
    case 35: return faltam(1) ? ecf_.recuse(RecusaECF::NumeroParametros) : variavel(campo(0), dados);
    case 39:
        if (faltam(1) || (campo(0) != "1" && campo(0) != "2")) return ecf_.recuse(RecusaECF::TipoParametro);
        return ecf_.programaTruncamento(campo(0) == "2");
    case 40: {
        if (faltam(2)) return ecf_.recuse(RecusaECF::NumeroParametros);
        bool ok = false;
        const int numero = QString(campo(0)).remove('#').toInt(&ok);
        return ok ? ecf_.programaDepartamento(numero, campo(1)) : ecf_.recuse(RecusaECF::TipoParametro);
    }
    case 56: return item(true);
    case 61: {
        bool ok = false;
        const int linhas = c_.value(0).toInt(&ok);
        return ok ? ecf_.programaLinhasEntreCupons(linhas) : ecf_.recuse(RecusaECF::TipoParametro);
    }
    case 62:
        if (c_.value(0) == "51") return faltam(2) ? ecf_.recuse(RecusaECF::NumeroParametros) : ecf_.programaUnidade(campo(1));
        if (c_.value(0) == "55") {
            dados = Codec::paraWin1252(CamposUltimaReducaoSimulada(ecf_.dados().UltimaReducao).join(QString()));
            return ecf_.sucesso();
        }
        return ecf_.recuse(RecusaECF::TipoParametro);
    case 66: return faltam(1) ? ecf_.recuse(RecusaECF::NumeroParametros) : ecf_.abreVinculado(campo(0), 0);
    case 67: return faltam(1) ? ecf_.recuse(RecusaECF::NumeroParametros) : ecf_.imprimaVinculado(campo(0));
    case 69: {
        QStringList linhas;
        const StatusECF s = ecf_.leituraX(&linhas);
        if (s.executado()) dados = linhasLeitura(linhas);
        return s;
    }
    case 70: return ecf_.reseta();
    case 73: return faltam(1) ? ecf_.recuse(RecusaECF::NumeroParametros) : ecf_.programaFormaPagamento(campo(0));
    default: return ecf_.recuse(RecusaECF::ComandoInexistente);
    }
}

}  // namespace

RespostaMP20Simulada ExecuteComandoMP20(ECFSimulado& ecf, const QByteArray& comando) {
    RespostaMP20Simulada r;
    QString texto = Codec::deWin1252(comando);
    r.falha = ecf.receba(QString(texto).replace(QChar(ProtocoloMP20::ESC), QStringLiteral("<ESC>")));
    if (r.falha == FalhaComandoECF::SemResposta || r.falha == FalhaComandoECF::NAK) return r;
    // Told to answer another command in its place: that one is executed and journalled.
    const QString outro = ecf.falhas().respondaComo;
    if (!outro.isEmpty()) {
        texto = QChar(ProtocoloMP20::ESC) + outro + QChar(ProtocoloMP20::ESC);
        ecf.jornal(QStringLiteral("OUTRO"), QString(texto).replace(QChar(ProtocoloMP20::ESC), QStringLiteral("<ESC>")));
    }
    StatusECF s;
    if (r.falha == FalhaComandoECF::Erro) {
        s = ecf.recuse(RecusaECF::NaoExecutado);
    } else if (texto.size() < 2 || texto.front() != QChar(ProtocoloMP20::ESC) || texto.back() != QChar(ProtocoloMP20::ESC)) {
        s = ecf.recuse(RecusaECF::NaoExecutado);
        s.st1 |= 8;  // not started with ESC
    } else {
        const QStringList partes = texto.mid(1, texto.size() - 2).split('|');
        // "|nn|a|b|": an empty part before the number and one after the last field.
        if (partes.size() < 3 || !partes[0].isEmpty() || partes[1].size() != 2) {
            s = ecf.recuse(RecusaECF::ComandoInexistente);
        } else {
            const QStringList campos = partes.mid(2, partes.size() - 3);
            s = Interprete(ecf, campos).execute(partes[1], r.dados);
        }
    }
    r.st1 = s.st1;
    r.st2 = s.st2;
    if (!s.executado() || ecf.falhas().semDados) r.dados.clear();
    return r;
}
