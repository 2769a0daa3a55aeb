// The last reduction's data, the printer's identity and its fiscal counters.
#include "common/calendario.h"
#include "common/codec.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/camada_ecf.h"

using namespace camada;

namespace {

Valor centavos(const QString& digitos) {
    const QString t = digitos.trimmed();
    return TextoToValor(t.left(t.size() - 2) + ',' + t.right(2));
}

// The fields of the last reduction as the MP-20 FI sends them: fixed widths.
constexpr int LargurasUltimaReducaoMP20[] = {2, 18, 14, 14, 64, 266, 14, 14, 126, 36, 6, 6, 2, 6, 14, 14};
constexpr int LarguraUltimaReducaoMP20 = [] {
    int soma = 0;
    for (int l : LargurasUltimaReducaoMP20) soma += l;
    return soma;
}();

void camposMP20(const QString& linha, DadosUltimaReducaoECF& d) {
    const auto& larguras = LargurasUltimaReducaoMP20;
    QStringList c;
    int pos = 0;
    for (int largura : larguras) {
        c << linha.mid(pos, largura);
        pos += largura;
    }
    d.Modo = TextoToInteiro(c[0]) != 0;
    d.GrandeTotal = centavos(c[1]);
    d.Cancelamentos = centavos(c[2]);
    d.Descontos = centavos(c[3]);
    d.Tributos = c[4];
    d.TotalizadoresParciais = c[5];
    d.Sangria = centavos(c[6]);
    d.Suprimento = centavos(c[7]);
    d.NaoFiscais = c[8];
    d.ContadoresNaoFiscais = c[9];
    d.COO = TextoToInteiro(c[10]);
    d.GNF = TextoToInteiro(c[11]);
    d.NumeroAliquotas = TextoToInteiro(c[12]);
    d.DataMovimento = c[13].left(2) + '/' + c[13].mid(2, 2) + "/20" + c[13].mid(4, 2);
    d.Acrescimo = centavos(c[14]);
    d.AcrescimoFinanceiro = centavos(c[15]);
}

// The library answers cents as whole numbers.
Valor centavosMFD(const QString& campo) { return TextoToValor(campo.trimmed()).vezes(Valor::deBruto(100)); }

void camposMFD(const QString& resposta, DadosUltimaReducaoECF& d) {
    const QStringList c = resposta.split(',');
    const auto campo = [&](int i) { return c.value(i).trimmed(); };
    d.Modo = TextoToInteiro(campo(0)) == 1;
    d.GrandeTotal = centavosMFD(campo(1));
    d.Cancelamentos = centavosMFD(campo(2));
    d.Descontos = centavosMFD(campo(3));
    d.Tributos = campo(4);
    d.TotalizadoresParciais = campo(5);
    d.Sangria = centavosMFD(campo(6));
    d.Suprimento = centavosMFD(campo(7));
    d.NaoFiscais = campo(8);
    d.ContadoresNaoFiscais = campo(9);
    d.COO = TextoToInteiro(campo(10));
    d.GNF = TextoToInteiro(campo(11));
    d.NumeroAliquotas = TextoToInteiro(campo(12));
    d.DataMovimento = AjusteData(ApliqueMascara("99/99/99", campo(13)));
    d.Acrescimo = centavosMFD(campo(14));
    d.AcrescimoFinanceiro = centavosMFD(campo(15));
}

uint16_t contador(uint16_t porta, QString& valor, const ChamadaBemaFI32& chamada, QByteArray& buffer,
                  uint16_t (DriverECF::*doDriver)(uint16_t, QString&), bool exigePositivo = true) {
    valor.clear();
    if (em({15, 16, 23, 25, 28}))
        return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return (d.*doDriver)(porta, valor); });
    if (modelo() != MFD) return 0;
    if (!OpenCom(porta)) return ResultadoECF::PortaNaoAberta;
    if (!ChameBemaFI32(chamada)) return ResultadoECF::ExcecaoBiblioteca;
    QString mensagem;
    const uint16_t r = Analisa_iRetorno(iRetorno, mensagem);
    const QString lido = texto(buffer);
    if (!exigePositivo || TextoToInteiro(lido) > 0) valor = lido;
    return r;
}

}  // namespace

uint16_t ImpFiscal_DadosUltimaReducao(uint16_t porta, DadosUltimaReducaoECF& dados) {
    dados = DadosUltimaReducaoECF();
    if (porta == 0) return 0;
    if (comDriver())
        return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.DadosUltimaReducao(porta, dados); });
    if (modelo() == MP20) {
        OpcoesMP20 o;
        o.apagueStatus = false;
        o.resposta = RespostaMP20::Nenhuma;
        o.analise = false;
        QString nada;
        const uint16_t r = CicloMP20(porta, comandoMP20("62", {"55"}), nada, o);
        if (r != 0) return r;
        if (!ExisteRetornoMP20("MP20FI.RET")) return 0;
        // A reply of another width is another command's, or cut.
        const QString linha = LeiaRetornoMP20("MP20FI.RET", true);
        if (!RespostaCabeMP20(linha, LarguraUltimaReducaoMP20, false)) return ResultadoECF::ErroComunicacao;
        camposMP20(linha, dados);
        return 0;
    }
    if (modelo() == MFD) {
        if (!OpenCom(porta)) return ResultadoECF::PortaNaoAberta;
        QByteArray mfd = brancos(1278);
        if (!ChameBemaFI32([&](BibliotecaBemaFI32& b) { return b.DadosUltimaReducaoMFD(mfd); }))
            return ResultadoECF::ExcecaoBiblioteca;
        QString mensagem;
        Analisa_iRetorno(iRetorno, mensagem);
        const int32_t contadorMFD = TextoToInteiro(Codec::deWin1252(mfd).split(',').value(1).trimmed());
        QByteArray buffer = brancos(631);
        if (!ChameBemaFI32([&](BibliotecaBemaFI32& b) { return b.DadosUltimaReducao(buffer); }))
            return ResultadoECF::ExcecaoBiblioteca;
        const uint16_t r = Analisa_iRetorno(iRetorno, mensagem);
        camposMFD(Codec::deWin1252(buffer), dados);
        dados.ContadorMFD = contadorMFD;
        return r;
    }
    return 0;
}

bool ImpFiscal_ObtemDadosUltimaReducao(uint16_t porta, bool& modo, Valor& grandeTotal, int32_t& contador,
                                       QString& data, int32_t& contadorMFD) {
    DadosUltimaReducaoECF d;
    const bool lidos = ImpFiscal_DadosUltimaReducao(porta, d) == 0;
    modo = d.Modo;
    grandeTotal = d.GrandeTotal;
    contador = d.COO;
    data = d.DataMovimento;
    contadorMFD = d.ContadorMFD;
    return lidos;
}

uint16_t ImpFiscal_MarcaModeloTipo(QString& marca, QString& modeloTexto, QString& tipo) {
    marca.clear();
    modeloTexto.clear();
    tipo.clear();
    if (em({15, 16, 23, 25, 27, 28}))
        return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.MarcaModeloTipo(marca, modeloTexto, tipo); });
    if (modelo() != MFD) return 0;
    QByteArray m = brancos(15), mo = brancos(20), t = brancos(7);
    if (!ChameBemaFI32([&](BibliotecaBemaFI32& b) { return b.MarcaModeloTipoImpressoraMFD(m, mo, t); }) || iRetorno != 1)
        return 1;
    marca = texto(m);
    modeloTexto = texto(mo);
    tipo = texto(t);
    return 0;
}

uint16_t ImpFiscal_CNPJMFD(QString& cnpj) {
    cnpj.clear();
    if (modelo() != MFD) return 0;
    QByteArray buffer = brancos(20);
    if (ChameBemaFI32([&](BibliotecaBemaFI32& b) { return b.CNPJMFD(buffer); })) cnpj = Codec::deWin1252(buffer);
    return 0;
}

Valor ImpFiscal_CNPJ() {
    if (em({15, 16, 23, 25, 27, 28})) return viaDriver(Valor(), [](DriverECF& d) { return d.CNPJ(); });
    if (modelo() != MFD) return Valor::deInteiro(-1);
    QString texto;
    ImpFiscal_CNPJMFD(texto);
    const Valor numero = TextoInteiroToValor(ReturnSoDigitos(texto));
    return CPFCNPJInt64Valido(numero) ? numero : Valor();
}

uint16_t ImpFiscal_DadosSoftwareBasico(QString& usuario, QString& substituicoes, QString& softwareBasico,
                                       QChar& memoriaAdicional) {
    usuario.clear();
    substituicoes.clear();
    softwareBasico.clear();
    memoriaAdicional = ' ';
    if (em({15, 16, 23, 25, 27, 28}))
        return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) {
            return d.DadosSoftwareBasico(usuario, substituicoes, softwareBasico, memoriaAdicional);
        });
    if (modelo() != MFD) return 0;
    QByteArray u = brancos(21), sb = brancos(21), mem = brancos(1);
    if (!ChameBemaFI32([&](BibliotecaBemaFI32& b) { return b.DataHoraGravacaoUsuarioSWBasicoMFAdicional(u, sb, mem); }))
        return ResultadoECF::ExcecaoBiblioteca;
    if (iRetorno == 1) {
        usuario = texto(u);
        softwareBasico = texto(sb);
        memoriaAdicional = mem.isEmpty() ? QChar(' ') : Codec::deByte(uint8_t(mem[0]));
    } else {
        usuario = softwareBasico = QStringLiteral("00/00/0000 00:00:00");
    }
    QByteArray n = brancos(4);
    if (!ChameBemaFI32([&](BibliotecaBemaFI32& b) { return b.NumeroSubstituicoesProprietario(n); }))
        return ResultadoECF::ExcecaoBiblioteca;
    substituicoes = iRetorno == 1 ? texto(n) : QStringLiteral("0001");
    return 0;
}

uint16_t ImpFiscal_VersaoFirmware(QString& versao) {
    versao.clear();
    if (em({15, 16, 23, 25, 27, 28}))
        return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.VersaoFirmware(versao); });
    if (modelo() != MFD) return 0;
    QByteArray buffer = brancos(6);
    if (!ChameBemaFI32([&](BibliotecaBemaFI32& b) { return b.VersaoFirmwareMFD(buffer); }))
        return ResultadoECF::ExcecaoBiblioteca;
    versao = Codec::deWin1252(buffer);
    return 0;
}

uint16_t ImpFiscal_RetornoImpressoraMFD() {
    int ack = 0, st1 = 0, st2 = 0, st3 = 0;
    const auto leia = [&] {
        return ChameBemaFI32([&](BibliotecaBemaFI32& b) { return b.RetornoImpressoraMFD(ack, st1, st2, st3); });
    };
    if (!leia()) return ResultadoECF::ExcecaoBiblioteca;
    if (ack == 21) {
        if (!leia()) return ResultadoECF::ExcecaoBiblioteca;
        if (ack == 21) return ResultadoECF::ParametroInvalido;
    }
    if (ack == 6 && ((st1 & ~64) != 0 || st2 != 0)) return ResultadoECF::ParametroInvalido;
    return 1;
}

uint16_t ImpFiscal_ContadorCupomFiscal(uint16_t porta, QString& valor) {
    QByteArray b6 = brancos(6);
    return contador(porta, valor, [&](BibliotecaBemaFI32& b) { return b.ContadorCupomFiscalMFD(b6); }, b6,
                    &DriverECF::ContadorCupomFiscal);
}

uint16_t ImpFiscal_ContadorOperacoesNaoFiscais(uint16_t porta, QString& valor) {
    QByteArray b6 = brancos(6);
    return contador(porta, valor, [&](BibliotecaBemaFI32& b) { return b.NumeroOperacoesNaoFiscais(b6); }, b6,
                    &DriverECF::ContadorOperacoesNaoFiscais);
}

uint16_t ImpFiscal_ContadorComprovantesCredito(uint16_t porta, QString& valor) {
    QByteArray b4 = brancos(4);
    return contador(porta, valor, [&](BibliotecaBemaFI32& b) { return b.ContadorComprovantesCreditoMFD(b4); }, b4,
                    &DriverECF::ContadorComprovantesCredito);
}

uint16_t ImpFiscal_ContadorRelatoriosGerenciais(uint16_t porta, QString& valor) {
    QByteArray b6 = brancos(6);
    return contador(porta, valor, [&](BibliotecaBemaFI32& b) { return b.ContadorRelatoriosGerenciaisMFD(b6); }, b6,
                    &DriverECF::ContadorRelatoriosGerenciais);
}

uint16_t ImpFiscal_ContadorReducoesZ(uint16_t porta, QString& valor) {
    valor.clear();
    if (em({15, 16, 23, 25, 28}))
        return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.ContadorReducoesZ(porta, valor); });
    if (modelo() != MFD) return 0;
    if (!OpenCom(porta)) return ResultadoECF::PortaNaoAberta;
    QByteArray buffer = brancos(1278);
    if (!ChameBemaFI32([&](BibliotecaBemaFI32& b) { return b.DadosUltimaReducaoMFD(buffer); }))
        return ResultadoECF::ExcecaoBiblioteca;
    QString mensagem;
    const uint16_t r = Analisa_iRetorno(iRetorno, mensagem);
    valor = Codec::deWin1252(buffer).split(',').value(2).trimmed();
    return r;
}
