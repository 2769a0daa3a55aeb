#include "printers/ecf_sweda_st100.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/camada_ecf.h"
#include "printers/tabelas_ecf.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTime>

using namespace driverecf;

namespace swedast100 {

const QString ErroComunicacao = QStringLiteral("Erro de comunicação!");

QString textoValor(Valor v, int casas) { return casas == 3 ? ValorToTexto3Dec(ArredondeValor(3, v)) : ValorToTexto(ArredondeValor(2, v)); }

QString codigoAliquota(const QString& aliquota) {
    bool ok = false;
    const Valor v = TextoToValor4Dec(aliquota.trimmed(), &ok);
    if (!ok || v.bruto() <= 0) return aliquota;
    const QString t = ValorToTexto(ArredondeValor(2, v));
    return t.size() == 4 ? '0' + t : t;
}

QString semZerosEsquerda(const QString& t) {
    QString r = t.trimmed();
    while (r.size() > 1 && r.startsWith('0')) r.remove(0, 1);
    return r;
}

}  // namespace swedast100

using namespace swedast100;

ECF_Sweda_ST100& DriverSwedaST100() {
    static ECF_Sweda_ST100 d;
    return d;
}

int ECF_Sweda_ST100::chame(const std::function<int(BibliotecaConvECF&)>& chamada) {
    return UltimoResultadoDLL = ChameBiblioteca(bibliotecaConvECF(), chamada, 0);
}

std::optional<QString> ECF_Sweda_ST100::leia(int n, const std::function<int(BibliotecaConvECF&, QByteArray&)>& chamada) {
    // The answer is this call's only when the library wrote it over the sentinel.
    QByteArray buffer = BufferSentinela(n);
    if (chame([&](BibliotecaConvECF& b) { return chamada(b, buffer); }) != 1) return std::nullopt;
    return TextoSentinela(buffer).value_or(QString());
}

QString ECF_Sweda_ST100::AnalisaRetorno(bool exibir) {
    int ack = 0, st1 = 0, st2 = 0;
    BibliotecaConvECF* b = bibliotecaConvECF();
    try {
        if (!b || b->ECF_RetornoImpressora(ack, st1, st2) != 1) ack = 0;
    } catch (...) {
        ack = 0;
    }
    QString linhas;
    if (ack != 6) linhas += QStringLiteral("Erro de comunicacao com o ECF\r");
    struct Bit {
        int peso;
        const char* texto;
    };
    const Bit bits1[] = {{128, "Fim de bobina!"}, {64, nullptr}, {32, "Erro no relógio da impressora"},
                         {16, "Impressora em erro"}, {8, nullptr}, {4, "Método inexistente"}, {2, nullptr}, {1, nullptr}};
    const Bit bits2[] = {{128, nullptr},
                         {64, "Memória fiscal cheia"},
                         {32, "Erro na memória RAM"},
                         {16, "Alíquota não definida"},
                         {8, "Capacidade de alíquotas esgotada"},
                         {4, "Este cancelamento não é permitido"},
                         {2, "CNPJ/IE do Proprietário não definidos"},
                         {1, "Método não executado"}};
    if (ack == 6) {
        for (const Bit& b1 : bits1)
            if (st1 >= b1.peso) {
                st1 -= b1.peso;
                if (b1.texto) linhas += QString::fromUtf8(b1.texto) + '\r';
            }
        for (const Bit& b2 : bits2)
            if (st2 >= b2.peso) {
                st2 -= b2.peso;
                if (b2.texto) linhas += QString::fromUtf8(b2.texto) + '\r';
            }
    }
    if (linhas.isEmpty()) return {};
    if (exibir) MostreInformacao(linhas);
    return QStringLiteral("(DLL SWEDA - Análise de retorno do ECF)\r\r") + linhas;
}

uint16_t ECF_Sweda_ST100::falhe(const QString& mensagem) {
    MostreMensagem(mensagem.isEmpty() ? ErroComunicacao : mensagem);
    AnalisaRetorno(true);
    return 12;
}

uint16_t ECF_Sweda_ST100::falhePorResultado(bool pagamento) {
    switch (UltimoResultadoDLL) {
    case -27: MostreMensagem(QStringLiteral("Status do ECF diferente de 6,0,0,0 (ACK,ST1,ST2 e ST3).")); break;
    case -2: MostreMensagem(QStringLiteral("Parâmetro inválido na função.")); break;
    case 0: MostreMensagem(QStringLiteral("Erro de comunicação.")); break;
    case -36:
        if (pagamento) MostreMensagem(QStringLiteral("Forma de pagamento não finalizada."));
        break;
    default: break;
    }
    AnalisaRetorno(true);
    return 12;
}

// --- Port, messages and settings ----------------------------------------------------------------

bool ECF_Sweda_ST100::AbrePorta(uint16_t) {
    EstadoMain& e = frmMain();
    if (e.PortaECFAberta) return true;
    if (chame([](BibliotecaConvECF& b) { return b.ECF_AbrePortaSerial(); }) == 0 &&
        chame([](BibliotecaConvECF& b) { return b.ECF_AbrePortaSerial(); }) == 0) {
        MostreMensagem(QStringLiteral("Erro na função \"ECF_AbrePortaSerial\" ao abrir porta de comunicação.\rVerifique as "
                                      "configurações definidas no arquivo SWC.INI e tente novamente!"));
        AnalisaRetorno(true);
        return false;
    }
    AnalisaRetorno(true);
    e.PortaECFAberta = true;
    return true;
}

bool ECF_Sweda_ST100::FechaPortaComando(uint16_t) { return true; }

bool ECF_Sweda_ST100::FechaPorta() {
    if (BibliotecaConvECF* b = bibliotecaConvECF()) {
        try {
            UltimoResultadoDLL = b->ECF_FechaPortaSerial();
        } catch (...) {
        }
    }
    // Closed, the port is opened again by the next operation.
    frmMain().PortaECFAberta = false;
    return true;
}

void ECF_Sweda_ST100::MostraErro(uint16_t codigo) {
    MostreMensagem(QStringLiteral("(SWEDA 1.5) Erro %1 ao executar comando!").arg(codigo));
}

uint16_t ECF_Sweda_ST100::ProgramaHorarioVerao(uint16_t, QString& r) {
    r.clear();
    const int resultado = chame([](BibliotecaConvECF& b) { return b.ECF_ProgramaHorarioVerao(); });
    if (resultado != 1) MostreMensagem(QStringLiteral("Erro de comunicação."));
    AnalisaRetorno(true);
    // A clock left as it was is no success.
    return resultado == 1 ? 0 : 12;
}

// --- Tables held by the printer -----------------------------------------------------------------

uint16_t ECF_Sweda_ST100::LeAliquotas(uint16_t, QString& r) {
    r.clear();
    EstadoMain& e = frmMain();
    e.IndicesAliquotasECF.clear();
    e.AliquotasECF.clear();
    const std::optional<QString> t = leia(300, [](BibliotecaConvECF& b, QByteArray& buf) { return b.ECF_LerAliquotasComIndice(buf); });
    if (!t) return falhe();
    QString resto = QString(*t).remove(',').trimmed();
    QStringList indices, codigos;
    while (resto.size() >= 6 && (resto.startsWith('T') || resto.startsWith('S'))) {
        const std::optional<int64_t> taxa = CampoNumero(resto, 3, 4);
        if (!taxa) return 12;
        if (*taxa > 0) {
            indices << resto.mid(1, 1);
            codigos << resto.left(1) + TextoAliquotaECF(Valor::deBruto(*taxa * 100));
        }
        resto = resto.mid(6);
    }
    // Anything left is an answer the driver cannot read: the tables are not taken.
    if (!resto.isEmpty()) return 12;
    e.IndicesAliquotasECF = indices;
    e.AliquotasECF = codigos;
    return 0;
}

uint16_t ECF_Sweda_ST100::ProgramaAliquota(uint16_t, const QString& aliquota, bool iss, QString& r) {
    r.clear();
    const std::optional<Valor> v = ValorDoTexto(aliquota);
    if (!v || v->bruto() <= 0) return 12;
    if (chame([&](BibliotecaConvECF& b) { return b.ECF_ProgramaAliquota(textoValor(*v, 2), iss ? 1 : 0); }) != 1) return falhe();
    return 0;
}

void ECF_Sweda_ST100::IndiceAliquota(uint16_t, const QString& aliquota, bool iss, QString& r) {
    const std::optional<Valor> v = ValorDoTexto(aliquota);
    r = v ? ECF_CodigoAliquota(*v, !iss) : QString();
}

uint16_t ECF_Sweda_ST100::ProgramaFormaPagamento(uint16_t, const QString& nome, QString& r) {
    r.clear();
    if (chame([&](BibliotecaConvECF& b) { return b.ECF_ProgramaFormaPagamentoMFD(nome, QStringLiteral("1")); }) != 1)
        return falhePorResultado();
    return 0;
}

uint16_t ECF_Sweda_ST100::LeFormasPagamento(uint16_t, QString& r) {
    r.clear();
    EstadoMain& e = frmMain();
    e.FormasPagamentoECF_Numeros.clear();
    e.FormasPagamentoECF_Nomes.clear();
    const std::optional<QString> t =
        leia(275, [](BibliotecaConvECF& b, QByteArray& buf) { return b.ECF_VerificaDescricaoFormasPagamento(buf); });
    // A table that was not read is no table.
    if (!t) return 12;
    const QStringList nomes = t->split(',');
    for (int i = 0; i < nomes.size(); ++i) {
        const QString nome = nomes[i].toUpper().trimmed();
        if (nome.isEmpty()) continue;
        e.FormasPagamentoECF_Numeros << QString::number(i + 1);
        e.FormasPagamentoECF_Nomes << nome;
    }
    return 0;
}

uint16_t ECF_Sweda_ST100::LeTotalizadoresNaoFiscais(uint16_t, QString& r) {
    r.clear();
    TabelaNaoFiscaisECF& t = frmMain().TotalizadoresNaoFiscaisECF;
    t = TabelaNaoFiscaisECF();
    return 0;
}

int ECF_Sweda_ST100::NomeiaTotalizadorNaoFiscal(uint16_t, const QString& nomeRecebido, bool criar) {
    const QString nome = nomeRecebido.left(13).trimmed();
    const std::optional<QString> t =
        leia(2200, [](BibliotecaConvECF& b, QByteArray& buf) { return b.ECF_VerificaRecebimentoNaoFiscal(buf); });
    if (!t) return -1;
    const QStringList registros = t->split(',');
    int numero = 0;
    for (int i = 0; i < registros.size(); ++i) {
        numero = i + 1;
        if (numero < 3) continue;
        const QString n = registros[i].mid(24, 19).trimmed();
        if (n.isEmpty()) break;
        if (n == nome) return numero;
    }
    if (!criar || numero < 3) return -1;
    if (chame([&](BibliotecaConvECF& b) { return b.ECF_NomeiaTotalizadorNaoSujeitoIcms(numero, nome); }) != 1) return -1;
    return numero;
}

uint16_t ECF_Sweda_ST100::CarregaRelatoriosGerenciais(uint16_t porta, QString& r) {
    r.clear();
    EstadoMain& e = frmMain();
    e.RelatoriosGerenciaisECF_Indices.clear();
    e.RelatoriosGerenciaisECF_Nomes.clear();
    if (!AbrePorta(porta)) return 10;
    QByteArray buffer(600, ' ');
    BibliotecaConvECF* b = bibliotecaConvECF();
    try {
        UltimoResultadoDLL = b ? b->ECF_VerificaRelatorioGerencialProgMFD(buffer) : 0;
    } catch (...) {
        return 20;
    }
    if (UltimoResultadoDLL == 0) PortaPerdida();
    if (UltimoResultadoDLL != 1) {
        AnalisaRetorno(false);
        return 12;
    }
    r = TextoBuffer(buffer);
    for (const QString& entrada : r.split(',')) {
        const int indice = TextoToInteiro(entrada.left(2));
        const QString nome = entrada.mid(2).trimmed();
        if (indice < 1 || indice == 30 || nome.isEmpty()) continue;
        e.RelatoriosGerenciaisECF_Indices << IntToStrZeros(3, indice);
        e.RelatoriosGerenciaisECF_Nomes << UpperCaseSemAcentos(nome);
    }
    return 0;
}

uint16_t ECF_Sweda_ST100::NomeiaRelatorioGerencial(uint16_t porta, int indice, const QString& nome, int& indiceUsado) {
    if (!AbrePorta(porta)) return 10;
    indiceUsado = 1;
    if (indice >= 30) return 0;
    if (chame([&](BibliotecaConvECF& b) { return b.ECF_NomeiaRelatorioGerencialMFD(QString::number(indice), nome); }) == 1)
        indiceUsado = indice;
    else
        AnalisaRetorno(false);
    return 0;
}

uint16_t ECF_Sweda_ST100::ListaRelatoriosGerenciais(uint16_t porta, QStringList& nomes, QStringList& contadores) {
    nomes.clear();
    contadores.clear();
    if (!AbrePorta(porta)) return 10;
    QByteArray buffer(659, ' ');
    BibliotecaConvECF* b = bibliotecaConvECF();
    try {
        UltimoResultadoDLL = b ? b->ECF_VerificaRelatorioGerencialMFD(buffer) : 0;
    } catch (...) {
        return 20;
    }
    if (UltimoResultadoDLL == 0) PortaPerdida();
    if (UltimoResultadoDLL != 1) {
        AnalisaRetorno(false);
        return 12;
    }
    for (const QString& entrada : TextoBuffer(buffer).split(',')) {
        const QString nome = entrada.mid(4).trimmed();
        if (nome.isEmpty()) continue;
        nomes << UpperCaseSemAcentos(nome);
        contadores << QString::number(TextoToInteiro(entrada.left(4)));
    }
    return 0;
}

// --- Coupon -------------------------------------------------------------------------------------

uint16_t ECF_Sweda_ST100::AbreCupom(uint16_t porta, const QString& documentoRecebido, const QString& nome,
                                    const QString& endereco, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    chame([](BibliotecaConvECF& b) { return b.ECF_FechaRelatorioGerencial(); });
    QString documento = documentoRecebido;
    if (QFile::exists(encontreArquivo(frmMain().PastaPrograma, QStringLiteral("IMPIDCCAB.SET")))) {
        if (chame([&](BibliotecaConvECF& b) { return b.ECF_IdentificaConsumidor(nome, endereco, documento); }) != 1)
            return falhe();
        documento.clear();
    }
    if (chame([&](BibliotecaConvECF& b) { return b.ECF_AbreCupom(documento); }) != 1) return falhe();
    return 0;
}

uint16_t ECF_Sweda_ST100::VendeItem(uint16_t porta, const QString& codigo, const QString& descricao,
                                    const QString& aliquota, const QString& quantidade, const QString& preco,
                                    const QString& unidade, const QString& desconto, const QString& acrescimo,
                                    uint16_t valorProduto, QString& r) {
    // A fractional quantity reaches the printer as such: the whole-number form would sell 1 for
    // 1,500.
    return VendeItemDepartamento(porta, codigo, descricao.left(29), aliquota, quantidade, true, preco, unidade, desconto,
                                 false, acrescimo, QString(), valorProduto, r);
}

uint16_t ECF_Sweda_ST100::VendeItemDepartamento(uint16_t, const QString& codigoRecebido, const QString& descricao,
                                                const QString& aliquota, const QString& quantidade, bool,
                                                const QString& preco, const QString&, const QString& desconto,
                                                bool percentual, const QString& acrescimo, const QString&, uint16_t,
                                                QString& r) {
    r.clear();
    QString codigo = codigoRecebido.trimmed();
    if (!CodigoProdutoNumerico(codigo)) return 1;
    codigo = codigo.rightJustified(13, '0');
    const std::optional<Valor> q = ValorDoTexto(quantidade), p = ValorDoTexto(preco);
    if (!q || ArredondeValor(3, *q).bruto() <= 0) return 3;
    if (!p || ArredondeValor(3, *p).bruto() <= 0) return 4;
    const Valor d = ValorDoTexto(desconto).value_or(Valor()), a = ValorDoTexto(acrescimo).value_or(Valor());
    // The library's item takes a discount in value only: a percentage or a surcharge would be
    // dropped and the printed item would differ from the stored one.
    if (d.bruto() < 0 || a.bruto() != 0 || (percentual && d.bruto() > 0)) return 12;
    if (chame([&](BibliotecaConvECF& b) {
            return b.ECF_VendeItem(codigo, descricao.left(23), codigoAliquota(aliquota), QStringLiteral("F"), textoValor(*q, 3),
                                   3, textoValor(*p, 3), QStringLiteral("$"), textoValor(d, 2));
        }) != 1)
        return falhe();
    return 0;
}

uint16_t ECF_Sweda_ST100::VendeItemValores(uint16_t porta, const QString& codigoRecebido, const QString& descricao,
                                           const QString& aliquota, Valor quantidade, Valor preco, Valor total,
                                           Valor desconto, Valor acrescimo, const QString&, uint16_t valorProduto,
                                           QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QString codigo;
    if (const uint16_t recusa = ConfiraItemValores(codigoRecebido, quantidade, preco, QStringLiteral("SWEDA: "), MostreErro, codigo))
        return recusa;
    return VendeItemDepartamento(porta, codigo, descricao.left(24), aliquota, ValorToTexto3Dec(quantidade), true,
                                 ValorToTexto3Dec(preco), QString(), ValorToTexto(desconto), false, ValorToTexto(acrescimo),
                                 ValorToTexto3Dec(total), valorProduto, r);
}

uint16_t ECF_Sweda_ST100::CancelaItemAnterior(uint16_t, QString& r) {
    r.clear();
    if (chame([](BibliotecaConvECF& b) { return b.ECF_CancelaItemAnterior(); }) != 1) return falhe();
    return 0;
}

uint16_t ECF_Sweda_ST100::CancelaItemGenerico(uint16_t, uint16_t item, QString& r) {
    r.clear();
    if (chame([&](BibliotecaConvECF& b) { return b.ECF_CancelaItemGenerico(IntToStrZeros(3, item)); }) != 1) return falhe();
    return 0;
}

uint16_t ECF_Sweda_ST100::CancelaCupom(uint16_t, QString& r) {
    r.clear();
    if (chame([](BibliotecaConvECF& b) { return b.ECF_CancelaCupom(); }) != 1) return falhe();
    return 0;
}

bool ECF_Sweda_ST100::AcrescimoDescontoItem(uint16_t item, Valor desconto) {
    if (chame([&](BibliotecaConvECF& b) {
            return b.ECF_AcrescimoDescontoItemMFD(QString::number(item), QStringLiteral("D"), QStringLiteral("$"),
                                                  textoValor(desconto, 2));
        }) == 1)
        return true;
    AnalisaRetorno(false);
    return false;
}

uint16_t ECF_Sweda_ST100::SubTotal(uint16_t, QString& r) {
    r.clear();
    const std::optional<QString> t = leia(14, [](BibliotecaConvECF& b, QByteArray& buf) { return b.ECF_SubTotal(buf); });
    if (!t) return falhe();
    // The subtotal's fourteen digits, never any run of digits left in the buffer.
    const std::optional<int64_t> centavos = NumeroExato(t, 14);
    if (!centavos) return 12;
    r = TextoDeCentavos(*centavos);
    // Cents that do not fit a value are no subtotal.
    if (r.isEmpty()) return 12;
    return 0;
}

uint16_t ECF_Sweda_ST100::NumeroCupom(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const std::optional<QString> t = leia(6, [](BibliotecaConvECF& b, QByteArray& buf) { return b.ECF_NumeroCupom(buf); });
    if (!t) return falhe();
    const std::optional<int64_t> coo = NumeroExato(t, 6);
    if (!coo) return 12;
    r = QString::number(*coo);
    return 0;
}

uint16_t ECF_Sweda_ST100::IniciaFechamentoCupom(uint16_t, const QString& ajuste, QString& r) {
    r.clear();
    PagamentosCupom.limpe();
    const std::optional<Valor> v = ValorDoTexto(ajuste);
    if (!v) return 12;
    const Valor valor = ArredondeValor(2, *v);
    if (valor.bruto() == 0) return 0;
    const QString tipo = valor.bruto() > 0 ? QStringLiteral("A") : QStringLiteral("D");
    // An adjustment the printer refused would leave the coupon's total other than the stored one.
    if (chame([&](BibliotecaConvECF& b) { return b.ECF_IniciaFechamentoCupom(tipo, QStringLiteral("$"), textoValor(valor.bruto() < 0 ? Valor() - valor : valor, 2)); }) != 1)
        return falhePorResultado();
    return 0;
}

uint16_t ECF_Sweda_ST100::EfetuaFormaPagamento(uint16_t, const QString& forma, const QString& valor, QString& r) {
    r = QStringLiteral("FORMA DE PAGAMENTO NÃO IDENTIFICADA!");
    const std::optional<Valor> v = ValorDoTexto(valor);
    if (!v) return 12;
    QString nome = forma;
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        if (chame([&](BibliotecaConvECF& b) { return b.ECF_EfetuaFormaPagamento(nome, textoValor(*v, 2)); }) == 1) {
            PagamentosCupom.acrescente(nome, valor);
            r.clear();
            if (nome != forma) {
                // The printer registers cash: the log and the reply say so.
                frmMain().GravarLogNomeado(QStringLiteral("ECF FORMA PAGAMENTO"),
                                           QStringLiteral("Forma \"%1\" registrada no ECF como DINHEIRO: %2").arg(forma, valor));
                r = QStringLiteral("DINHEIRO");
            }
            return 0;
        }
        if (tentativa == 1 || nome.toUpper().startsWith(QLatin1String("DINHEIRO")) || UltimoResultadoDLL == 0) break;
        EmitaBipe();
        const QString pergunta = QStringLiteral("Não foi possível registrar o pagamento com a forma de pagamento \"%1\". "
                                                "Verifique se a mesma está cadastrada no ECF!\r\rDeseja registrar o "
                                                "pagamento utilizando \"DINHEIRO\"?")
                                     .arg(forma);
        if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"), pergunta, mtConfirmation, 0, mrYes, mbYes | mbNo) != mrYes) break;
        nome = QStringLiteral("DINHEIRO");
    }
    return falhe();
}

uint16_t ECF_Sweda_ST100::TerminaFechamentoCupom(uint16_t porta, const QString& mensagem, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const int largura = qMax<int>(frmMain().ColunasECF, 1);
    QString t = mensagem.toUpper();
    t.remove('\r').remove('<').remove('>');
    QStringList pedacos;
    for (const QString& linha : t.split('\n')) {
        const QString l = linha.trimmed();
        for (int i = 0; i < l.size() || (i == 0 && l.isEmpty()); i += largura) pedacos << l.mid(i, largura).leftJustified(largura);
    }
    const QString texto = pedacos.mid(0, 8).join(QString());
    if (chame([&](BibliotecaConvECF& b) { return b.ECF_TerminaFechamentoCupom(texto); }) != 1) return falhePorResultado(true);
    return 0;
}

uint16_t ECF_Sweda_ST100::FechaCupom(uint16_t porta, const QString& ajuste, const QString&, const QString& mensagem,
                                     QString& r) {
    r.clear();
    const std::optional<Valor> v = ValorDoTexto(ajuste);
    if (!v) return 12;
    // The short close pays everything in cash and knows no adjustment: with one, the coupon is
    // closed in its steps so the discount or surcharge reaches the printer.
    if (ArredondeValor(2, *v).bruto() != 0) {
        uint16_t resultado = IniciaFechamentoCupom(porta, ajuste, r);
        QString subtotal;
        if (resultado == 0) resultado = SubTotal(porta, subtotal);
        if (resultado == 0) resultado = EfetuaFormaPagamento(porta, QStringLiteral("DINHEIRO"), subtotal, r);
        if (resultado == 0) resultado = TerminaFechamentoCupom(porta, mensagem, r);
        return resultado;
    }
    if (chame([&](BibliotecaConvECF& b) { return b.ECF_FechaCupomResumido(QStringLiteral("DINHEIRO"), mensagem.toUpper()); }) != 1)
        return falhe();
    return 0;
}

int ECF_Sweda_ST100::AbreCupomMostraErro(const QString&) {
    QString r;
    return AbreCupom(0, QString(), QString(), QString(), r) == 0 ? 1 : 10;
}

int ECF_Sweda_ST100::FechaCupomConferido(const QString&, const QString& mensagem) {
    QString subtotal, r;
    if (SubTotal(0, subtotal) != 0) {
        MostreMensagem(QStringLiteral("(SWEDA) ECF_ERRO %1 ao comunicar com o ECF!\r").arg(UltimoResultadoDLL));
        return 12;
    }
    // The sales screen stores the coupon on 1: only a coupon the printer closed.
    return FechaCupom(0, QStringLiteral("0,00"), subtotal, mensagem, r) == 0 ? 1 : 12;
}

uint16_t ECF_Sweda_ST100::DocumentoAberto(uint16_t, bool& aberto) {
    aberto = false;
    const std::optional<QString> t = leia(2, [](BibliotecaConvECF& b, QByteArray& buf) { return b.ECF_StatusCupomFiscal(buf); });
    // A state that could not be read is not "nothing open": one digit, 0 or 1.
    if (!t || (*t != QLatin1String("0") && *t != QLatin1String("1"))) return 12;
    aberto = *t == QLatin1String("1");
    return 0;
}

uint16_t ECF_Sweda_ST100::CupomFiscalAberto(uint16_t porta, bool& aberto) { return DocumentoAberto(porta, aberto); }
