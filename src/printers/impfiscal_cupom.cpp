// Coupon operations: open, items, item cancellation and discount, subtotal, closing in three
// steps or in one, cancellation.
#include "common/documentos.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/camada_ecf.h"
#include "printers/mp20fi.h"

using namespace camada;

namespace {

// The code and description fields of the MP-20 FI item commands; false: the code is refused.
bool campoCodigo(const QString& codigo, QString& campo) {
    campo = codigo.size() < 13 ? codigo.rightJustified(13, '0') : codigo;
    for (QChar c : campo.left(13))
        if (!c.isDigit()) return false;
    return true;
}

QString campoDescricao(const QString& descricao) { return descricao.left(21).leftJustified(21, ' '); }

QString aEsquerda(const QString& campo, int largura) { return campo.rightJustified(largura, '0'); }

QString documentoValido(const QString& documento) {
    const QString digitos = ReturnSoDigitos(documento);
    return !digitos.isEmpty() && CPFCNPJInt64Valido(TextoInteiroToValor(digitos)) ? documento : QString();
}

uint16_t vendaBemaFI32(uint16_t porta, const QString& codigo, const QString& descricao, const QString& aliquota,
                       const QString& preco, const QString& quantidade, const QString& acrescimo,
                       const QString& desconto, const QString& unidade, QString& retorno) {
    return CicloBemaFI32(porta, retorno, [&](BibliotecaBemaFI32& b) {
        return b.VendeItemDepartamento(codigo, AlinheTextoEsquerda(descricao, 29), aliquota, preco, quantidade,
                                       acrescimo, desconto, "1", unidade);
    });
}

}  // namespace

uint16_t ImpFiscal_AbreCupom(uint16_t porta, const QString& documento, const QString& nomeRecebido,
                             const QString& enderecoRecebido, QString& retorno) {
    retorno.clear();
    const QString nome = nomeRecebido.trimmed().left(30);
    const QString endereco = enderecoRecebido.trimmed().left(79);
    const QString doc = documentoValido(documento);
    if (comDriver())
        return viaDriver(ResultadoECF::PortaNaoAberta,
                         [&](DriverECF& d) { return d.AbreCupom(porta, doc, nome, endereco, retorno); });
    if (modelo() == MP20) {
        OpcoesMP20 o;
        o.leiaAntesDeFechar = true;
        return CicloMP20(porta, doc.isEmpty() ? comandoMP20("00") : comandoMP20("00", {doc}), retorno, o);
    }
    if (modelo() == MFD) {
        const bool mp25 = frmMain().ECF_BematechMP25;
        return CicloBemaFI32(porta, retorno, [&](BibliotecaBemaFI32& b) {
            return mp25 ? b.AbreCupom(doc) : b.AbreCupomMFD(doc, nome, endereco);
        });
    }
    return 0;
}

uint16_t ImpFiscal_VendeItem(uint16_t porta, const QString& codigo, const QString& descricao,
                             const QString& aliquota, const QString& quantidade, const QString& preco,
                             const QString& unidade, const QString& desconto, const QString& acrescimo,
                             uint16_t valorProduto, QString& retorno) {
    retorno.clear();
    if (comDriver())
        return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) {
            return d.VendeItem(porta, codigo, descricao, aliquota, quantidade, preco, unidade, desconto, acrescimo,
                               valorProduto, retorno);
        });
    if (modelo() == MP20) {
        QString campoCod;
        if (!campoCodigo(codigo, campoCod)) return 1;
        const QString desc = campoDescricao(descricao);
        if (quantidade.size() > 4) return 3;
        const QString qtd = aEsquerda(quantidade, 4);
        if (TextoToValor(preco).zero()) return 4;
        const QString valorUnitario = semVirgula(FormateTextoValor(preco));
        if (valorUnitario.size() > 8) return 4;
        QString resposta;
        if (ImpFiscal_ProgramaUnidadeMedida(porta, unidade, resposta) != 0) return 7;
        const QString valorDesconto = semVirgula(FormateTextoValor(desconto));
        if (valorDesconto.size() > 8) return 5;
        return CicloMP20(porta,
                         comandoMP20("09", {campoCod, desc, aliquota, qtd, aEsquerda(valorUnitario, 8),
                                            aEsquerda(valorDesconto, 8)}),
                         retorno);
    }
    if (modelo() == MFD)
        return vendaBemaFI32(porta, codigo, descricao, aliquota, FormateTextoValor3Dec(preco),
                             FormateTextoValor3Dec(quantidade), FormateTextoValor(acrescimo),
                             FormateTextoValor(desconto), unidade, retorno);
    return 0;
}

uint16_t ImpFiscal_VendeItemDepartamento(uint16_t porta, const QString& codigo, const QString& descricao,
                                         const QString& aliquota, const QString& quantidade, bool fracionada,
                                         const QString& preco, const QString& unidade, const QString& desconto,
                                         bool descontoPercentual, const QString& acrescimo,
                                         const QString& totalItem, uint16_t valorProduto, QString& retorno) {
    retorno.clear();
    if (comDriver())
        return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) {
            return d.VendeItemDepartamento(porta, codigo, descricao, aliquota, quantidade, fracionada, preco,
                                           unidade, desconto, descontoPercentual, acrescimo, totalItem,
                                           valorProduto, retorno);
        });
    if (modelo() == MP20) {
        QString campoCod;
        if (!campoCodigo(codigo, campoCod)) return 1;
        const QString desc = campoDescricao(descricao);
        const QString qtd = fracionada ? semVirgula(ValorToTextoMin3Dec(TextoToValor3Dec(quantidade)))
                                       : semVirgula(FormateTextoValor(quantidade));
        if (qtd.size() > (fracionada ? 7 : 4)) return 3;
        QString resposta;
        if (ImpFiscal_ProgramaUnidadeMedida(porta, unidade, resposta) != 0) return 7;
        if (TextoToValor3Dec(preco).zero()) return 4;
        const QString valorUnitario = semVirgula(ValorToTextoMin3Dec(TextoToValor3Dec(preco)));
        if (valorUnitario.size() > 8) return 4;
        const QString valorDesconto = semVirgula(FormateTextoValor(desconto));
        if (valorDesconto.size() > (descontoPercentual ? 4 : 8)) return 5;
        return CicloMP20(porta,
                         comandoMP20("56", {campoCod, desc, aliquota, aEsquerda(qtd, fracionada ? 7 : 4),
                                            aEsquerda(valorUnitario, 8),
                                            aEsquerda(valorDesconto, descontoPercentual ? 4 : 8)}),
                         retorno);
    }
    if (modelo() == MFD)
        return vendaBemaFI32(porta, codigo, descricao, aliquota, FormateTextoValor3Dec(preco),
                             FormateTextoValor3Dec(quantidade), FormateTextoValor(acrescimo),
                             FormateTextoValor(desconto), unidade, retorno);
    return 0;
}

uint16_t ImpFiscal_VendeItemValores(uint16_t porta, const QString& codigo, const QString& descricao,
                                    const QString& aliquota, Valor quantidade, Valor preco, Valor total,
                                    Valor desconto, Valor acrescimo, const QString& unidade,
                                    uint16_t valorProduto, QString& retorno) {
    retorno.clear();
    if (comDriver())
        return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) {
            return d.VendeItemValores(porta, codigo, descricao, aliquota, quantidade, preco, total, desconto,
                                      acrescimo, unidade, valorProduto, retorno);
        });
    if (modelo() == MP20) {
        ApagueRetornoMP20("STATUS.RET");
        QString campoCod;
        if (!campoCodigo(codigo, campoCod)) return 1;
        const QString desc = campoDescricao(descricao);
        if (quantidade.bruto() <= 0) return 3;
        Valor qtdSobreTotal = quantidade;
        CalculeQuantidadePeloTotal(qtdSobreTotal, total, preco);
        const QString qtd = semVirgula(ValorToTexto3Dec(qtdSobreTotal));
        if (qtd.size() > 7) return 3;
        if (preco.bruto() <= 0) return 4;
        const QString valorUnitario = semVirgula(ValorToTexto3Dec(preco));
        if (valorUnitario.size() > 8) return 4;
        const QString valorDesconto = semVirgula(ValorToTexto(desconto));
        if (valorDesconto.size() > 8) return 4;
        QString resposta;
        if (ImpFiscal_ProgramaUnidadeMedida(porta, unidade, resposta) != 0) return 7;
        OpcoesMP20 o;
        o.leiaAntesDeFechar = true;
        return CicloMP20(porta,
                         comandoMP20("56", {campoCod, desc, aliquota, aEsquerda(qtd, 7), aEsquerda(valorUnitario, 8),
                                            aEsquerda(valorDesconto, 8)}),
                         retorno, o);
    }
    if (modelo() == MFD)
        return vendaBemaFI32(porta, codigo, descricao, aliquota, ValorToTexto3Dec(preco), ValorToTexto3Dec(quantidade),
                             ValorToTexto(acrescimo), ValorToTexto(desconto), unidade, retorno);
    return 0;
}

uint16_t ImpFiscal_CancelaItemAnterior(uint16_t porta, QString& retorno) {
    retorno.clear();
    if (comDriver())
        return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.CancelaItemAnterior(porta, retorno); });
    if (modelo() == MP20) {
        OpcoesMP20 o;
        o.resposta = RespostaMP20::StatusMantido;
        return CicloMP20(porta, comandoMP20("13"), retorno, o);
    }
    if (modelo() == MFD)
        return CicloBemaFI32(porta, retorno, [](BibliotecaBemaFI32& b) { return b.CancelaItemAnterior(); });
    return 0;
}

uint16_t ImpFiscal_CancelaItemGenerico(uint16_t porta, uint16_t item, QString& retorno) {
    retorno.clear();
    if (comDriver())
        return viaDriver(ResultadoECF::PortaNaoAberta,
                         [&](DriverECF& d) { return d.CancelaItemGenerico(porta, item, retorno); });
    if (modelo() == MP20) {
        if (item > 9999) return 1;
        OpcoesMP20 o;
        o.resposta = RespostaMP20::StatusMantido;
        return CicloMP20(porta, comandoMP20("31", {IntToStrZeros(4, item)}), retorno, o);
    }
    if (modelo() == MFD)
        return CicloBemaFI32(porta, retorno,
                             [&](BibliotecaBemaFI32& b) { return b.CancelaItemGenerico(QString::number(item)); });
    return 0;
}

uint16_t ImpFiscal_CancelaCupom(uint16_t porta, bool conferir, QString& retorno) {
    retorno.clear();
    int32_t antes = 0;
    if (conferir) {
        QString coo;
        if (ImpFiscal_NumeroCupom(porta, coo) == 0) antes = TextoToInteiro(coo);
    }
    uint16_t resultado = 0;
    if (comDriver()) {
        resultado = viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.CancelaCupom(porta, retorno); });
    } else if (modelo() == MP20) {
        OpcoesMP20 o;
        o.resposta = RespostaMP20::StatusMantido;
        resultado = CicloMP20(porta, comandoMP20("14"), retorno, o);
    } else if (modelo() == MFD) {
        if (!OpenCom(porta)) return ResultadoECF::PortaNaoAberta;
        if (!ChameBemaFI32([](BibliotecaBemaFI32& b) { return b.CancelaCupom(); })) return ResultadoECF::ExcecaoBiblioteca;
        resultado = Analisa_iRetorno(iRetorno, retorno);
        if (iRetorno != 1) return ResultadoECF::ErroComunicacao;
    }
    if (conferir && antes > 0) {
        QString coo;
        const int32_t depois = ImpFiscal_NumeroCupom(porta, coo) == 0 ? TextoToInteiro(coo) : 0;
        if (depois > 0) {
            if (resultado == 0 && depois == antes) resultado = ResultadoECF::ErroComunicacao;
            else if (resultado != 0 && depois == antes + 1) resultado = 0;
        }
    }
    if (conferir && resultado == 0) RegistreDocumentoNaoFiscal(5);
    return resultado;
}

uint16_t ImpFiscal_SubTotal(uint16_t porta, QString& subtotal) {
    subtotal.clear();
    if (comDriver()) return viaDriver(ResultadoECF::PortaNaoAberta, [&](DriverECF& d) { return d.SubTotal(porta, subtotal); });
    if (modelo() == MP20) {
        OpcoesMP20 o;
        o.resposta = RespostaMP20::Dados;
        o.analise = false;
        o.largura = 18;
        QString dados;
        const uint16_t r = CicloMP20(porta, comandoMP20("29"), dados, o);
        if (r != 0) return r;
        const QString digitos = dados.mid(4);
        subtotal = FormateTextoValor(digitos.left(digitos.size() - 2) + ',' + digitos.right(2));
        return 0;
    }
    if (modelo() == MFD) {
        QByteArray buffer = brancos(14);
        const uint16_t r = CicloBemaFI32(porta, subtotal, [&](BibliotecaBemaFI32& b) { return b.SubTotal(buffer); });
        const QString digitos = texto(buffer);
        if (r != ResultadoECF::ExcecaoBiblioteca && r != ResultadoECF::PortaNaoAberta && TextoToInteiro(digitos) > 0)
            subtotal = FormateTextoValor(digitos.left(digitos.size() - 2) + ',' + digitos.right(2));
        return r;
    }
    return 0;
}

uint16_t ImpFiscal_IniciaFechamentoCupom(uint16_t porta, const QString& ajuste, QString& retorno) {
    retorno.clear();
    if (comDriver())
        return viaDriver(ResultadoECF::PortaNaoAberta,
                         [&](DriverECF& d) { return d.IniciaFechamentoCupom(porta, ajuste, retorno); });
    const Valor valor = TextoToValor(ajuste);
    if (modelo() == MP20) {
        const QString v = FormateTextoValor(ajuste);
        const QStringList campos = valor.zero() ? QStringList{"D", "0000"}
                                   : valor.bruto() < 0 ? QStringList{"d", semVirgula(v)}
                                                       : QStringList{"a", semVirgula(v)};
        return CicloMP20(porta, comandoMP20("32", campos), retorno);
    }
    if (modelo() == MFD) {
        const QString tipo = valor.bruto() > 0 ? "A" : "D";
        const QString absoluto = ValorToTexto(valor.bruto() < 0 ? -valor : valor);
        if (frmMain().ECF_BematechMP25)
            return CicloBemaFI32(porta, retorno, [&](BibliotecaBemaFI32& b) {
                return b.IniciaFechamentoCupom(tipo, "$", valor.zero() ? "0,00" : absoluto);
            });
        const QString acrescimo = valor.bruto() > 0 ? absoluto : "0,00";
        const QString desconto = valor.bruto() < 0 ? absoluto : "0,00";
        return CicloBemaFI32(porta, retorno, [&](BibliotecaBemaFI32& b) {
            return b.IniciaFechamentoCupomMFD(tipo, "$", acrescimo, desconto);
        });
    }
    return 0;
}

uint16_t ImpFiscal_EfetuaFormaPagamento(uint16_t porta, const QString& forma, const QString& valor, QString& retorno) {
    retorno.clear();
    if (comDriver())
        return viaDriver(ResultadoECF::PortaNaoAberta,
                         [&](DriverECF& d) { return d.EfetuaFormaPagamento(porta, forma, valor, retorno); });
    if (modelo() == MP20) {
        const QString nome = forma.trimmed().left(21);
        const QString v = semVirgula(FormateTextoValor(valor)).rightJustified(14, '0');
        ApagueRetornoMP20("STATUS.RET");
        if (!OpenCom(porta)) return ResultadoECF::PortaNaoAberta;
        int resposta = mp20fi().FormataTX(comandoMP20("33", {nome, v}));
        // Only a form the printer refused as a parameter goes again as cash: after a
        // communication error the payment may already be on the coupon.
        if (resposta == -2 && nome.toUpper() != "DINHEIRO") {
            frmMain().SystemLog(QStringLiteral("Forma de pagamento \"%1\" recusada pelo ECF; registrada como DINHEIRO").arg(nome));
            resposta = mp20fi().FormataTX(comandoMP20("33", {"DINHEIRO", v}));
        }
        const uint16_t codigo = CodigoFormataTX(resposta);
        if (codigo != 0) return codigo;
        if (!ImpFiscal_FechaPortaComando()) return ResultadoECF::PortaNaoFechada;
        retorno = ImpFiscal_LeArquivoStatus();
        return ImpFiscal_AnalisaRetorno(retorno) ? 0 : ResultadoECF::ErroComunicacao;
    }
    if (modelo() == MFD)
        return CicloBemaFI32(porta, retorno, [&](BibliotecaBemaFI32& b) { return b.EfetuaFormaPagamento(forma, valor); });
    return 0;
}

uint16_t ImpFiscal_TerminaFechamentoCupom(uint16_t porta, const QString& mensagemRecebida, QString& retorno) {
    retorno.clear();
    if (comDriver())
        return viaDriver(ResultadoECF::PortaNaoAberta,
                         [&](DriverECF& d) { return d.TerminaFechamentoCupom(porta, mensagemRecebida, retorno); });
    QString mensagem = UpperCaseAcentuado(mensagemRecebida);
    if (modelo() == MP20) return CicloMP20(porta, comandoMP20("34", {mensagem}), retorno);
    if (modelo() == MFD) {
        if (mensagem.isEmpty()) mensagem = " ";
        mensagem = mensagem.left(380);
        return CicloBemaFI32(porta, retorno, [&](BibliotecaBemaFI32& b) { return b.TerminaFechamentoCupom(mensagem); });
    }
    return 0;
}

uint16_t ImpFiscal_FechaCupom(uint16_t porta, const QString& ajuste, const QString& pago, const QString& mensagem,
                              QString& retorno) {
    retorno.clear();
    if (comDriver())
        return viaDriver(ResultadoECF::PortaNaoAberta,
                         [&](DriverECF& d) { return d.FechaCupom(porta, ajuste, pago, mensagem, retorno); });
    const Valor valor = TextoToValor(ajuste);
    if (modelo() == MP20) {
        const QString valorPago = semVirgula(FormateTextoValor(pago)).rightJustified(14, '0');
        const QString msg = mensagem.isEmpty() ? QStringLiteral(" ") : UpperCaseAcentuado(mensagem);
        const QString v = semVirgula(FormateTextoValor(ajuste));
        const QStringList campos = valor.zero() ? QStringList{"0000", valorPago, "D", msg}
                                   : valor.bruto() < 0 ? QStringList{"0000", valorPago, "d", v, msg}
                                                       : QStringList{"0000", valorPago, "a", v, msg};
        return CicloMP20(porta, comandoMP20("10", campos), retorno);
    }
    if (modelo() == MFD) {
        const QString tipo = valor.bruto() > 0 ? "A" : "D";
        const QString absoluto = ValorToTexto(valor.bruto() < 0 ? -valor : valor);
        const QString msg = mensagem.isEmpty() ? QStringLiteral(" ") : mensagem;
        return CicloBemaFI32(porta, retorno, [&](BibliotecaBemaFI32& b) {
            return b.FechaCupom("Dinheiro", tipo, "$", absoluto, pago, msg);
        });
    }
    return 0;
}

bool ImpFiscal_AcrescimoDescontoItem(uint16_t item, Valor desconto) {
    const QString valor = ValorToTexto(desconto);
    const uint16_t porta = uint16_t(frmMain().PortaECF);
    if (modelo() == MFD) {
        if (!OpenCom(porta)) return false;
        if (!ChameBemaFI32([&](BibliotecaBemaFI32& b) {
                return b.AcrescimoDescontoItemMFD(QString::number(item), "D", "$", valor);
            }))
            return false;
        QString retorno;
        return Analisa_iRetorno(iRetorno, retorno) == 0;
    }
    if (modelo() == 16) {
        if (!OpenCom(porta)) return false;
        const int resposta = viaDriver(0, [&](DriverECF& d) { return d.DescontoItem(item, "D$", desconto); });
        if (resposta == 1) return true;
        ImpFiscal_MostraErro(uint16_t(resposta));
        return false;
    }
    if (modelo() == 23) return viaDriver(false, [&](DriverECF& d) { return d.AcrescimoDescontoItem(item, desconto); });
    return false;
}

int ImpFiscal_AbreCupomMostraErro(const QString& texto) {
    if (comDriver()) return viaDriver(0, [&](DriverECF& d) { return d.AbreCupomMostraErro(texto); });
    if (modelo() == MP20 || modelo() == MFD) {
        QString retorno;
        const uint16_t r = ImpFiscal_AbreCupom(uint16_t(frmMain().PortaECF), {}, {}, {}, retorno);
        if (r == 0) return 1;
        if (modelo() == MFD && r == ResultadoECF::ExcecaoBiblioteca) return ResultadoECF::ExcecaoBiblioteca;
        if (!retorno.isEmpty())
            AvisoECF(QStringLiteral("ECF"), modelo() == MP20 ? "(ECF) " + retorno : retorno);
        return modelo() == MP20 ? -10 : 0;
    }
    return 1;
}

int ImpFiscal_FechaCupomConferido(const QString& texto, const QString& mensagem) {
    if (comDriver()) return viaDriver(0, [&](DriverECF& d) { return d.FechaCupomConferido(texto, mensagem); });
    if (modelo() != MP20 && modelo() != MFD) return 1;
    QString subtotal;
    if (ImpFiscal_SubTotal(0, subtotal) != 0) return -10;
    if (TextoToValor(subtotal).bruto() <= 0) {
        AvisoECF(QStringLiteral("BEMATECH"),
                 QStringLiteral("(BEMATECH) Total do cupom fiscal inválido! Fechamento NAO permitido!"));
        return -10;
    }
    QString retorno;
    return ImpFiscal_FechaCupom(0, "0,00", subtotal, mensagem, retorno) == 0 ? 1 : -10;
}
