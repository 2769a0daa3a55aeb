// Day operations: Redução Z, Leitura X on paper and into lines, the day openings.
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/relogio.h"
#include "printers/camada_ecf.h"
#include "printers/configuracao_ecf.h"
#include "printers/mp20fi.h"

#include <QFile>

using namespace camada;

uint16_t ImpFiscal_ReducaoZ(uint16_t porta, QString& retorno) {
    retorno.clear();
    uint16_t resultado = ResultadoECF::ErroComunicacao;
    if (comDriver()) {
        resultado = viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.ReducaoZ(porta, retorno); });
    } else if (modelo() == MP20) {
        OpcoesMP20 o;
        o.leiaAntesDeFechar = true;
        resultado = CicloMP20(porta, comandoMP20("05"), retorno, o);
    } else if (modelo() == MFD) {
        int32_t antes = -1;
        ImpFiscal_NumeroReducoes(porta, antes);
        if (!ChameBemaFI32([](BibliotecaBemaFI32& b) { return b.ReducaoZ({}, {}); }))
            return ResultadoECF::ExcecaoBiblioteca;
        if (iRetorno != 1) {
            // The reduction may still be printing: it counts once the counter grew.
            const int32_t resposta = iRetorno;
            const qint64 limite = relogio().milissegundos() + 600000;
            for (;;) {
                int32_t agora = -1;
                ImpFiscal_NumeroReducoes(porta, agora);
                if (agora > antes && agora > 0) {
                    iRetorno = 1;
                    break;
                }
                if (relogio().milissegundos() > limite) {
                    iRetorno = resposta;
                    break;
                }
                Pausa(10000);
            }
        }
        resultado = Analisa_iRetorno(iRetorno, retorno);
    }
    // A model without a printer branch printed no reduction: it is not answered as done.
    if (resultado == 0) RegistreDocumentoNaoFiscal(0);
    return resultado;
}

uint16_t ImpFiscal_LeituraX(uint16_t porta, QString& retorno) {
    retorno.clear();
    uint16_t resultado = 0;
    if (comDriver()) {
        resultado = viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.LeituraX(porta, retorno); });
    } else if (modelo() == MP20) {
        OpcoesMP20 o;
        o.leiaAntesDeFechar = true;
        resultado = CicloMP20(porta, comandoMP20("06"), retorno, o);
    } else if (modelo() == MFD) {
        if (!ChameBemaFI32([](BibliotecaBemaFI32& b) { return b.LeituraX(); })) return ResultadoECF::ExcecaoBiblioteca;
        resultado = Analisa_iRetorno(iRetorno, retorno);
    } else {
        return 0;
    }
    if (resultado == 0) RegistreDocumentoNaoFiscal(1);
    return resultado;
}

uint16_t ImpFiscal_LeituraXSerial(uint16_t porta, QString& retorno, QStringList& linhas) {
    linhas.clear();
    retorno.clear();
    if (em({16, 23, 25, 27, 28}))
        return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.LeituraXSerial(porta, retorno, linhas); });
    if (em({7, 9, 10, 12})) {
        QStringList nenhuma;
        return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.LeituraXSerial(porta, retorno, nenhuma); });
    }
    if (em({2, 5, 8, 15})) return 0;
    if (modelo() == MP20) {
        ApagueRetornoMP20("MP20FI.RET");
        if (!OpenCom(porta)) return ResultadoECF::PortaNaoAberta;
        const uint16_t codigo = CodigoFormataTX(mp20fi().FormataTX(comandoMP20("69")));
        if (codigo != 0) return codigo;
        if (!ImpFiscal_FechaPortaComando()) return ResultadoECF::PortaNaoFechada;
        const QString arquivo = caminho(PastaRetornoMP20(), "MP20FI.RET");
        if (QFile::exists(arquivo)) {
            const bool inteiro = LeiaArquivoExternoRelatando(arquivo, linhas);
            QFile::remove(arquivo);
            if (!inteiro) return ResultadoECF::ErroComunicacao;
        }
        retorno = ImpFiscal_LeArquivoStatus();
        return ImpFiscal_AnalisaRetorno(retorno) ? 0 : ResultadoECF::ErroComunicacao;
    }
    if (modelo() == MFD) {
        if (!ChameBemaFI32([](BibliotecaBemaFI32& b) { return b.LeituraXSerial(); })) return ResultadoECF::ExcecaoBiblioteca;
        return Analisa_iRetorno(iRetorno, retorno);
    }
    return 0;
}

uint16_t ImpFiscal_AbreDia(uint16_t porta, const QString& responsavel, QString& retorno) {
    retorno.clear();
    if (em({2, 5, 7, 8, 9, 10, 12, 15, 23, 25, 27, 28}))
        return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.AbreDia(porta, responsavel, retorno); });
    return 0;
}

uint16_t ImpFiscal_AberturaDoDia(uint16_t porta, QString& retorno) {
    retorno.clear();
    if (em({2, 7, 9, 10, 12, 23, 25, 27, 28}))
        return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.AberturaDoDia(porta, retorno); });
    if (modelo() == MFD) {
        if (!ChameBemaFI32([](BibliotecaBemaFI32& b) { return b.AberturaDoDia("0,00", {}); }))
            return ResultadoECF::ExcecaoBiblioteca;
        return Analisa_iRetorno(iRetorno, retorno);
    }
    return 0;
}
