// Programming and status: daylight-saving time, currency, lines between coupons, rounding,
// reset, status, tax rates, payment forms, units, departments.
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/camada_ecf.h"
#include "printers/mp20fi.h"
#include "printers/tabelas_ecf.h"

using namespace camada;

uint16_t ImpFiscal_ProgramaHorarioVerao(uint16_t porta, QString& retorno) {
    retorno.clear();
    if (comDriver())
        return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.ProgramaHorarioVerao(porta, retorno); });
    if (modelo() == MP20) return CicloMP20(porta, comandoMP20("18"), retorno);
    if (modelo() == MFD)
        return CicloBemaFI32(porta, retorno, [](BibliotecaBemaFI32& b) { return b.ProgramaHorarioVerao(); });
    return 0;
}

uint16_t ImpFiscal_ProgramaMoeda(uint16_t porta, const QString& simbolo, QString& retorno) {
    retorno.clear();
    if (comDriver() && modelo() != 16)
        return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.ProgramaMoeda(porta, simbolo, retorno); });
    if (modelo() == MP20) {
        if (simbolo.size() > 2) return 1;
        QString s = QString(simbolo).remove('$');
        if (s.size() == 1) s = ' ' + s;
        return CicloMP20(porta, comandoMP20("01", {s}), retorno);
    }
    return 0;
}

uint16_t ImpFiscal_ProgramaLinhasEntreCupons(uint16_t porta, uint16_t linhas, QString& retorno) {
    retorno.clear();
    if (comDriver() && modelo() != 16)
        return viaDriver(ResultadoECF::PortaNaoAberta,
                         [&](DriverECF& d) { return d.ProgramaLinhasEntreCupons(porta, linhas, retorno); });
    if (modelo() == MP20) return CicloMP20(porta, comandoMP20("61", {QString::number(linhas)}), retorno);
    return 0;
}

uint16_t ImpFiscal_ProgramaArredondamento(uint16_t porta, bool truncar, QString& retorno, bool silencioso) {
    retorno.clear();
    if (comDriver() && !em({16, 27}))
        return viaDriver(ResultadoECF::PortaNaoAberta,
                         [&](DriverECF& d) { return d.ProgramaArredondamento(porta, truncar, retorno); });
    if (modelo() == MP20) return CicloMP20(porta, comandoMP20("39", {truncar ? "2" : "1"}), retorno);
    if (modelo() == MFD) {
        // The library's answer is translated like every other call's: a refused setting is no
        // success.
        if (!OpenCom(porta)) return ResultadoECF::PortaNaoAberta;
        if (!ChameBemaFI32([&](BibliotecaBemaFI32& b) { return truncar ? b.ProgramaTruncamento() : b.ProgramaArredondamento(); }))
            return ResultadoECF::ExcecaoBiblioteca;
        return silencioso ? Analisa_iRetornoSemMensagem(iRetorno, retorno) : Analisa_iRetorno(iRetorno, retorno);
    }
    return 0;
}

uint16_t ImpFiscal_LeArredondamento(uint16_t porta, bool& truncando) {
    truncando = false;
    if (comDriver())
        return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.LeArredondamento(porta, truncando); });
    if (modelo() == MP20) {
        QString valor;
        if (const uint16_t r = ImpFiscal_LeVariavel(porta, QStringLiteral("28"), valor)) return r;
        truncando = !valor.contains(QLatin1String("255"));
        return 0;
    }
    if (modelo() == MFD) {
        // A probe: its failure is answered, the caller decides what to tell.
        QByteArray flag = brancos(1);
        QString retorno;
        if (!OpenCom(porta)) return ResultadoECF::PortaNaoAberta;
        if (!ChameBemaFI32([&](BibliotecaBemaFI32& b) { return b.VerificaTruncamento(flag); }))
            return ResultadoECF::ExcecaoBiblioteca;
        if (const uint16_t r = Analisa_iRetornoSemMensagem(iRetorno, retorno)) return r;
        // Any other answer is another request's, or a cut one.
        if (flag != "0" && flag != "1") return ResultadoECF::ErroComunicacao;
        truncando = flag == "1";
        return 0;
    }
    return ResultadoECF::LeituraIndisponivel;
}

uint16_t ImpFiscal_ResetaImpressora(uint16_t porta, QString& retorno) {
    retorno.clear();
    if (frmMain().ECF_Bematech4200) return 0;
    if (em({12, 23, 28, 25, 10, 7, 9, 15}))
        return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.ResetaImpressora(porta, retorno); });
    if (modelo() == MP20) return CicloMP20(porta, comandoMP20("70"), retorno);
    if (modelo() == MFD)
        return CicloBemaFI32(porta, retorno, [](BibliotecaBemaFI32& b) { return b.ResetaImpressora(); });
    return 0;
}

uint16_t ImpFiscal_VerificaEstado(uint16_t porta, QString& retorno) {
    retorno.clear();
    if (comDriver() && !em({16, 27}))
        return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.VerificaEstado(porta, retorno); });
    if (modelo() == MP20) {
        OpcoesMP20 o;
        o.apagueStatus = false;
        return CicloMP20(porta, comandoMP20("19"), retorno, o);
    }
    if (modelo() == MFD) {
        if (!OpenCom(porta)) return ResultadoECF::PortaNaoAberta;
        int ack = 0, st1 = 0, st2 = 0;
        if (const uint16_t r = EstadoImpressoraMFD(ack, st1, st2)) return r;
        if (ack == 6) {
            if (st1 & 128) retorno += QStringLiteral("FIM DE PAPEL. ");
            if (st1 & 64) retorno += QStringLiteral("POUCO PAPEL. ");
            if (st1 & 2) retorno += QStringLiteral("CUPOM FISCAL ABERTO. ");
        }
        return 0;
    }
    return 0;
}

uint16_t ImpFiscal_LeAliquotas(uint16_t porta, QString& retorno) {
    retorno.clear();
    if (comDriver()) return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.LeAliquotas(porta, retorno); });
    if (modelo() == MP20) {
        OpcoesMP20 o;
        o.apagueStatus = false;
        o.resposta = RespostaMP20::DadosMantido;
        o.analise = false;
        QString linha;
        const uint16_t r = CicloMP20(porta, comandoMP20("26"), linha, o);
        if (r != 0) return r;
        // The count, then four digits per rate: anything else is another answer, or a cut one.
        const int n = linha.left(2).toInt();
        if (!RespostaCabeMP20(linha, 2 + 4 * n)) return ResultadoECF::ErroComunicacao;
        for (int i = 0; i < n; ++i) retorno += "[" + IntToStrZeros(2, i + 1) + "-" + linha.mid(2 + 4 * i, 4) + "]";
        return ImpFiscal_AnalisaRetorno(linha) ? 0 : ResultadoECF::ErroComunicacao;
    }
    if (modelo() != MFD) return 0;
    EstadoMain& e = frmMain();
    if (!OpenCom(porta)) return ResultadoECF::PortaNaoAberta;
    if (!e.ECF_Bematech4200 && !ChameBemaFI32([](BibliotecaBemaFI32& b) { return b.ResetaImpressora(); }))
        return ResultadoECF::ExcecaoBiblioteca;
    e.IndicesAliquotasECF.clear();
    e.AliquotasECF.clear();
    QByteArray aliquotas = brancos(80);
    if (!ChameBemaFI32([&](BibliotecaBemaFI32& b) { return b.RetornoAliquotas(aliquotas); }))
        return ResultadoECF::ExcecaoBiblioteca;
    QString mensagem;
    Analisa_iRetorno(iRetorno, mensagem);
    // The rates come as 4-digit groups separated by commas; a tail without commas is cut
    // every 4 characters.
    QStringList itens;
    QString resto = QString(texto(aliquotas)).remove(' ');
    for (int virgula; (virgula = int(resto.indexOf(','))) >= 0; resto.remove(0, virgula + 1)) itens << resto.left(virgula);
    for (int i = 0; i < resto.size(); i += 4) itens << resto.mid(i, 4);
    int indice = 0;
    for (const QString& item : itens) {
        if (TextoToInteiro(item) <= 0) continue;
        e.IndicesAliquotasECF << QString::number(++indice);
        e.AliquotasECF << "T" + TextoAliquotaECF(TextoToValor(item.left(item.size() - 2) + ',' + item.right(2)));
    }
    QByteArray iss = brancos(48);
    if (!ChameBemaFI32([&](BibliotecaBemaFI32& b) { return b.VerificaIndiceAliquotasIss(iss); }))
        return ResultadoECF::ExcecaoBiblioteca;
    const uint16_t r = Analisa_iRetorno(iRetorno, mensagem);
    QString indices;
    for (QChar c : texto(iss))
        if (c != ' ' && c.unicode() >= 32) indices += c;
    for (const QString& n : indices.split(',', Qt::SkipEmptyParts)) {
        const int idx = TextoToInteiro(n);
        if (idx <= 0) continue;
        const int pos = int(e.IndicesAliquotasECF.indexOf(QString::number(idx)));
        if (pos >= 0) e.AliquotasECF[pos].replace(0, 1, "S");
    }
    SaveFileFromStringList(caminho(e.PastaPrograma, "ALIQUOTAS_ECF.TXT"), e.AliquotasECF);
    return r;
}

void ImpFiscal_FormataAliquota(const QString& aliquota, QString& formatada) {
    formatada.clear();
    if (em({25, MFD})) {
        formatada = aliquota;
        return;
    }
    if (modelo() != MP20 || aliquota.size() > 5) return;
    formatada = semVirgula(FormateTextoValor(aliquota.trimmed()));
    if (formatada.size() == 3) formatada = '0' + formatada;
}

uint16_t ImpFiscal_ProgramaAliquota(uint16_t porta, const QString& aliquota, bool iss, QString& retorno) {
    retorno.clear();
    if (comDriver())
        return viaDriver(ResultadoECF::PortaNaoAberta,
                         [&](DriverECF& d) { return d.ProgramaAliquota(porta, aliquota, iss, retorno); });
    if (modelo() == MP20) {
        QString taxa;
        ImpFiscal_FormataAliquota(aliquota, taxa);
        if (taxa.isEmpty()) return 2;
        OpcoesMP20 o;
        o.resposta = RespostaMP20::StatusMantido;
        return CicloMP20(porta, comandoMP20("07", iss ? QStringList{taxa, "1"} : QStringList{taxa}), retorno, o);
    }
    if (modelo() == MFD) {
        if (!OpenCom(porta)) return ResultadoECF::PortaNaoAberta;
        const Valor taxa = TextoToValor(aliquota);
        if (ECF_IndiceAliquota(taxa, !iss) > 0) {
            AvisoECF(QStringLiteral("BEMATECH"), QStringLiteral("(BEMATECH) Alíquota já cadastrada!"));
            return 1;
        }
        const QString digitos = IntToStrZeros(4, taxa.bruto() / 100);
        return CicloBemaFI32(porta, retorno,
                             [&](BibliotecaBemaFI32& b) { return b.ProgramaAliquota(digitos, iss ? 1 : 0); });
    }
    return 0;
}

void ImpFiscal_IndiceAliquota(uint16_t porta, const QString& aliquota, bool iss, QString& indice) {
    indice = "0";
    if (comDriver()) {
        if (DriverECF* d = driverECF(modelo())) d->IndiceAliquota(porta, aliquota, iss, indice);
        return;
    }
    if (modelo() == MP20) {
        QString taxa, lista, vinculo;
        ImpFiscal_FormataAliquota(aliquota, taxa);
        if (ImpFiscal_LeAliquotas(porta, lista) != 0 || lista.isEmpty()) return;
        if (ImpFiscal_LeVariavel(porta, "29", vinculo) != 0) return;
        QString bits;
        for (int i = 0; i < 2; ++i) bits += ByteToBinario(uint8_t(i < vinculo.size() ? Codec::paraByte(vinculo[i]) : 0));
        const QString procurada = taxa + (iss ? "1" : "0");
        // The list reads [01-1800][02-1200]...: the n-th rate with the n-th bit.
        for (int n = 0;; ++n) {
            const int pos = int(lista.indexOf('[' + IntToStrZeros(2, n + 1) + '-'));
            if (pos < 0) break;
            if (lista.mid(pos + 4, 4) + bits.mid(n, 1) == procurada) {
                indice = QString::number(n + 1);
                return;
            }
        }
        return;
    }
    if (modelo() == MFD) {
        if (!OpenCom(porta)) return;
        const int n = ECF_IndiceAliquota(TextoToValor(aliquota), !iss);
        indice = n > 0 ? QString::number(n) : QString();
    }
}

uint16_t ImpFiscal_ProgramaFormaPagamento(uint16_t porta, const QString& nome, QString& retorno) {
    retorno.clear();
    if (comDriver())
        return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.ProgramaFormaPagamento(porta, nome, retorno); });
    if (modelo() == MP20) {
        OpcoesMP20 o;
        o.leiaAntesDeFechar = true;
        return CicloMP20(porta, comandoMP20("73", {nome}), retorno, o);
    }
    if (modelo() == MFD) {
        if (nome.contains(';') || nome.contains('|')) {
            AvisoECF(QStringLiteral("ECF"),
                     QStringLiteral("Este ECF não permite a gravação de mais de uma forma de pagamento simultaneamente!"));
            return ResultadoECF::ParametroInvalido;
        }
        return CicloBemaFI32(porta, retorno, [&](BibliotecaBemaFI32& b) { return b.ProgramaFormaPagamentoMFD(nome, "1"); });
    }
    return 0;
}

uint16_t ImpFiscal_ProgramaUnidadeMedida(uint16_t porta, const QString& unidade, QString& retorno) {
    retorno.clear();
    if (em({12, 23, 27, 25, 10, 7, 9}))
        return viaDriver(ResultadoECF::PortaNaoAberta,
                         [&](DriverECF& d) { return d.ProgramaUnidadeMedida(porta, unidade, retorno); });
    if (modelo() == MP20) {
        OpcoesMP20 o;
        o.leiaAntesDeFechar = true;
        return CicloMP20(porta, comandoMP20("62", {"51", (unidade + "  ").left(2)}), retorno, o);
    }
    return 0;
}

uint16_t ImpFiscal_ProgramaDepartamentos(uint16_t porta, const QString& nomes, QString& retorno) {
    retorno.clear();
    if (comDriver())
        return viaDriver(ResultadoECF::PortaNaoAberta,
                         [&](DriverECF& d) { return d.ProgramaDepartamentos(porta, nomes, retorno); });
    if (modelo() != MP20) return 0;
    static const char* const departamentos[6][2] = {
        {"01", "GASOLINA COMUM     "}, {"#2", "GASOLINA ADITIVADA "}, {"#3", "ALCOOL COMUM       "},
        {"#4", "ALCOOL ADITIVADO   "}, {"#5", "DIESEL COMUM       "}, {"#6", "DIESEL ADITIVADO   "}};
    ApagueRetornoMP20("STATUS.RET");
    for (const auto& d : departamentos) {
        if (!OpenCom(porta)) return ResultadoECF::PortaNaoAberta;
        const uint16_t codigo = CodigoFormataTX(mp20fi().FormataTX(comandoMP20("40", {d[0], d[1]})));
        if (codigo != 0) return codigo;
        retorno = ImpFiscal_LeArquivoStatus();
        if (!ImpFiscal_FechaPortaComando()) return ResultadoECF::PortaNaoFechada;
        // A status the printer sent back is judged, not taken for success.
        if (!retorno.isEmpty() && !ImpFiscal_AnalisaRetorno(retorno)) return ResultadoECF::ErroComunicacao;
    }
    return ImpFiscal_AnalisaRetorno(retorno) ? 0 : ResultadoECF::ErroComunicacao;
}

uint16_t ImpFiscal_ProgramaArredondamentoMFD(bool silencioso) {
    if (em({12, 23, 27, 25, 10, 7, 9, 2, 5, 8, 15, 16})) return 0;
    if (!ChameBemaFI32([](BibliotecaBemaFI32& b) { return b.ProgramaArredondamento(); }))
        return ResultadoECF::ExcecaoBiblioteca;
    if (silencioso) return 0;
    QString retorno;
    return Analisa_iRetorno(iRetorno, retorno);
}

void ImpFiscal_ConfiguraDarumaFramework() {
    if (modelo() == 16)
        if (DriverECF* d = driverECF(16)) d->ConfiguraDarumaFramework();
}
