#include "fiscal/legal/sintegra.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "registry/clientes/clientes.h"
#include "dfe/fila/configuracao_dfe.h"
#include "fiscal/legal/campos_legais.h"
#include "fiscal/legal/documentos_periodo.h"
#include "fiscal/zreduction/arquivos_reducaoz.h"
#include "fiscal/zreduction/totalizacao_cupons.h"
#include "printers/assinatura_ead.h"
#include "registry/arquivos_cadastros.h"
#include "registry/nozzles/bicos.h"
#include "registry/produtos/produtos.h"
#include "registry/produtos/produtos_fiscais.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>


QString Registro10Sintegra(const DadosSintegra& d) {
    return QStringLiteral("10") + NumeroLegal(14, DigitosComoNumero(TireMascara(d.cnpj).trimmed())) +
           TextoLegal(TireMascara(d.ie).trimmed(), 14) + TextoLegal(d.nome, 35) + TextoLegal(d.municipio, 30) +
           TextoLegal(d.uf, 2) + NumeroLegal(10, DigitosComoNumero(TireMascara(d.fax))) + DataAAAAMMDD(d.diaInicial) +
           DataAAAAMMDD(d.diaFinal) + QStringLiteral("33") + d.finalidade;
}

QString Registro11Sintegra(const DadosSintegra& d) {
    bool numeroOk = false;
    const int numero = d.numero.trimmed().toInt(&numeroOk);
    bool telOk = false;
    const qlonglong tel = TireMascara(d.telefone).trimmed().toLongLong(&telOk);
    return QStringLiteral("11") + TextoLegal(d.logradouro, 34) + NumeroLegal(5, numeroOk ? numero : 0) +
           TextoLegal(d.complemento, 22) + TextoLegal(d.bairro, 15) +
           NumeroLegal(8, QString(d.cep).remove(u'-').trimmed().toInt()) + TextoLegal(d.responsavel, 28) +
           NumeroLegal(12, telOk ? tel : 0);
}

QString Registro88Sintegra(const DadosSintegra& d) {
    return QStringLiteral("88SMS") + NumeroLegal(14, DigitosComoNumero(TireMascara(d.cnpj).trimmed())) +
           TextoLegal(QStringLiteral("Sem Movimento de Saidas"), 34) + QString(73, u' ');
}

QString Registro90Sintegra(const DadosSintegra& d, const QString& pares) {
    return QStringLiteral("90") + NumeroLegal(14, DigitosComoNumero(d.cnpj)) + TextoLegal(ReturnSoDigitos(d.ie), 14) +
           TextoLegal(pares, 95) + QStringLiteral("1");
}

namespace sintegra {

const QString NaoGerado = QStringLiteral("Arquivo magnético NÃO gerado!");

struct Somas {
    Valor quantidade, valor, base, icms;
    QString situacao;
};

// Totals kept in the order their keys were first met.
struct Acumulador {
    QStringList ordem;
    QHash<QString, Somas> somas;
    void lance(const QString& chave, const Somas& s) {
        auto it = somas.find(chave);
        if (it == somas.end()) {
            ordem.append(chave);
            somas.insert(chave, s);
            return;
        }
        it->quantidade += s.quantidade;
        it->valor += s.valor;
        it->base += s.base;
        it->icms += s.icms;
    }
};

Valor valorCodigo(const ItemTotalizado& it, int codigo, Valor* aliquota = nullptr) {
    for (const EntradaTotalizador& e : it.entradas)
        if (e.codigo == codigo) {
            if (aliquota) *aliquota = e.aliquota;
            return e.valor;
        }
    return Valor();
}

Valor icmsDe(Valor base, Valor aliquota) {
    return ArredondeValor(2, base.vezes(aliquota).divididoPor(Valor::deInteiro(100)));
}

QString situacaoAliquota(Valor aliquota) { return NumeroLegal(4, aliquota.bruto() / 100); }

class Gerador {
public:
    Gerador(const DadosSintegra& d, ResultadoSintegra& r) : d_(d), r_(r) {}
    bool execute();

private:
    bool falhe(const QString& mensagem) {
        r_.erro = mensagem;
        return false;
    }
    bool falheFonte(const FalhaFonte& f) { return falhe(MensagemFonteLegal(f, NaoGerado)); }
    bool produto(int32_t chave, RegProduto& p);
    bool falheProduto(const QString& mensagem) {
        if (!QFileInfo::exists(CaminhoDados("PRODUTOS.DAT")))
            return falheFonte({false, QStringLiteral("PRODUTOS.DAT"), true});
        return falhe(mensagem);
    }
    void produto75(const QString& codigo, int32_t chave) {
        if (codigos75_.contains(codigo)) return;
        codigos75_.insert(codigo);
        lista75_.append({codigo, chave});
    }
    bool registros60();
    bool registros50e54();
    bool registros61();
    bool registros75();

    const DadosSintegra& d_;
    ResultadoSintegra& r_;
    QStringList r50_, r54_, r60M_, r60A_, r60D_, r60I_, r60R_, r61_, r75_;
    QHash<int32_t, RegProduto> produtos_;
    QSet<QString> codigos75_;
    struct Produto75 {
        QString codigo;
        int32_t chave;
    };
    QVector<Produto75> lista75_;
};

bool Gerador::produto(int32_t chave, RegProduto& p) {
    auto it = produtos_.constFind(chave);
    if (it != produtos_.constEnd()) {
        p = *it;
        return true;
    }
    if (!ReturnProdutoMain_ByIndex(chave, p)) return false;
    produtos_.insert(chave, p);
    return true;
}

bool Gerador::registros60() {
    if (!QFileInfo::exists(ArquivoReducaoZDAT())) return falhe(QStringLiteral("Arquivo de REDUÇÕES Z NÃO encontrado!"));
    QVector<RegReducaoZ> zs;
    if (!LeiaReducoesZ(d_.diaInicial, d_.diaFinal, 0, zs))
        return falheFonte({false, QFileInfo(ArquivoReducaoZDAT()).fileName(), false});
    if (!zs.isEmpty()) {
        const FalhaFonte f = ConfiraArquivosCupons(true);
        if (!f.ok) return falheFonte(f);
    }
    Acumulador a60D, a60R;
    QStringList ordem60A;
    QHash<QString, Valor> somas60A;
    auto lance60A = [&](const QString& chave, Valor v) {
        if (!somas60A.contains(chave)) ordem60A.append(chave);
        somas60A[chave] += v;
    };
    const bool com75 = d_.com60D || d_.com60I || d_.com60R;
    for (const RegReducaoZ& z : zs) {
        const int32_t dia = z.leia<"DATA">();
        const int32_t ecf = z.leia<"NUMEROECF">();
        const QString data = DiaSerialToData(dia);
        frmMain().ProcessandoAbrir(QStringLiteral("Lendo cupons fiscais emitidos em ") + data + QStringLiteral(", aguarde..."));
        QString serie = ReturnNumeroSerieECF_ByDia(ecf, dia).trimmed();
        if (serie.isEmpty()) serie = z.leia<"NUMEROSERIEECF">().trimmed();
        serie = serie.left(20);
        const QString dataSerie = DataAAAAMMDD(dia) + TextoLegal(serie, 20);
        int32_t primeiro = z.leia<"PRIMEIROCOO">(), ultimo = z.leia<"ULTIMOCOO">();
        TotaisCupons totais;
        const ResultadoTotalizacao res = TotalizeCupons(dia, primeiro, ultimo, {}, ecf, totais);
        if (res == ResultadoTotalizacao::FalhaLeitura)
            return falhe(QStringLiteral("Não foi possível ler os cupons fiscais do dia ") + data +
                         QStringLiteral(" do ECF número ") + IntToStrZeros(2, ecf) + QStringLiteral("!\r") + NaoGerado);
        Valor vendaBruta;
        for (const CupomTotalizado& c : totais.cupons) {
            for (const ItemTotalizado& it : c.itens) {
                const ItemListado& item = it.item;
                if (item.tipo > 2) continue;
                if (it.entradas.isEmpty())
                    return falhe(QStringLiteral("(ERRO.4) Nenhum totalizador foi encontrado no ítem do cupom fiscal! Processo abortado!"));
                RegProduto p;
                int32_t chaveProduto = item.produto;
                Valor codigo;
                if (item.tipo == 1) {
                    RegBico b;
                    if (!ReturnBico_ByIndex(item.produto, b)) {
                        if (!QFileInfo::exists(CaminhoDados("BICOS.DAT")))
                            return falheFonte({false, QStringLiteral("BICOS.DAT"), true});
                        return falhe(QStringLiteral("(ERRO.3) Erro FATAL ao ler informações cadastrais do bico BD ") +
                                     QString::number(item.produto) + QStringLiteral(". Processo abortado!"));
                    }
                    chaveProduto = b.leia<"CodProduto">();
                    if (!produto(chaveProduto, p))
                        return falheProduto(QStringLiteral("(ERRO.4) Erro FATAL ao ler informações cadastrais do produto BD ") +
                                            QString::number(chaveProduto) + QStringLiteral(" vinculado ao BICO. Processo abortado!"));
                    codigo = ReturnCodigoBarrasProduto(p);
                } else {
                    if (!produto(item.produto, p))
                        return falheProduto(QLatin1String(item.tipo == 0 ? "(ERRO.2)" : "(ERRO.5)") +
                                            QStringLiteral(" Erro FATAL ao ler informações cadastrais do produto BD ") +
                                            QString::number(item.produto) + QStringLiteral(". Processo abortado!"));
                    codigo = p.leia<"CODIGOBARRA">();
                }
                const QString codigoTexto = QString::number(codigo.parteInteira());
                const Valor vb = valorCodigo(it, CodigoTotalizador::VendaBruta);
                const Valor canc = valorCodigo(it, CodigoTotalizador::Cancelamentos);
                const Valor desc = valorCodigo(it, CodigoTotalizador::Desconto) +
                                   valorCodigo(it, CodigoTotalizador::DescontoFinalCupom);
                const Valor iss = valorCodigo(it, CodigoTotalizador::ISS);
                const Valor isento = valorCodigo(it, CodigoTotalizador::Isento);
                const Valor ni = valorCodigo(it, CodigoTotalizador::NaoIncidencia);
                const Valor st = valorCodigo(it, CodigoTotalizador::ICMSST);
                Valor aliq;
                const Valor base = valorCodigo(it, CodigoTotalizador::ICMS, &aliq);
                if (base <= Valor()) aliq = Valor();
                const Valor icms = base > Valor() && aliq > Valor() ? icmsDe(base, aliq) : Valor();
                const Valor vl = vb - desc;
                QString situacao;
                Valor valor60A, baseAcum, icmsAcum = icms;
                if (canc > Valor()) {
                    situacao = QStringLiteral("CANC");
                    valor60A = canc;
                } else {
                    if (base > Valor()) {
                        situacao = situacaoAliquota(aliq);
                        baseAcum = base;
                        valor60A = base;
                    }
                    const std::pair<Valor, const char*> marcas[] = {{iss, "ISS"}, {isento, "I"}, {ni, "N"}, {st, "F"}};
                    for (const auto& [v, s] : marcas)
                        if (v > Valor()) {
                            situacao = QLatin1String(s);
                            baseAcum = icmsAcum = Valor();
                            valor60A = v;
                        }
                }
                vendaBruta += vb;
                const QString sit4 = TextoLegal(situacao, 4);
                r60I_.append(QStringLiteral("60I") + dataSerie + QStringLiteral("2D") + NumeroLegal(6, c.cupom.coo) +
                             NumeroLegal(3, item.numero) + NumeroLegal(14, codigo.parteInteira()) +
                             MilesimosLegal(13, item.quantidade) + CentavosLegal(13, vl) + CentavosLegal(12, base) + sit4 +
                             CentavosLegal(12, icmsAcum) + QString(16, u' '));
                // Keyed by product and situation: a product sold under two situations keeps both.
                const QString chave60D = dataSerie + NumeroLegal(14, codigo.parteInteira()) + sit4;
                a60D.lance(chave60D, {item.quantidade, vl, baseAcum, icmsAcum, situacao});
                if (desc > Valor())
                    a60D.lance(dataSerie + NumeroLegal(14, codigo.parteInteira()) + QStringLiteral("DESC"),
                               {item.quantidade, desc, Valor(), Valor(), QStringLiteral("DESC")});
                if (situacao != QLatin1String("CANC"))
                    a60R.lance(DataAAAAMMDD(dia).mid(4, 2) + DataAAAAMMDD(dia).left(4) + NumeroLegal(14, codigo.parteInteira()) + sit4,
                               {item.quantidade, vl, baseAcum, icmsAcum, situacao});
                lance60A(dataSerie + sit4, valor60A);
                if (desc > Valor()) lance60A(dataSerie + QStringLiteral("DESC"), desc);
                if (com75) produto75(codigoTexto, chaveProduto);
            }
        }
        r60M_.append(QStringLiteral("60M") + dataSerie + NumeroLegal(3, ecf) + QStringLiteral("2D") +
                     NumeroLegal(6, z.leia<"PRIMEIROCOO">()) + NumeroLegal(6, z.leia<"ULTIMOCOO">()) +
                     NumeroLegal(6, z.leia<"REDUCOES">()) + NumeroLegal(3, z.leia<"REINICIOS">()) +
                     CentavosLegal(16, vendaBruta) + CentavosLegal(16, z.leia<"GTFINAL">()) + QString(37, u' '));
        if (z.leia<"VENDABRUTA">() != vendaBruta)
            r_.avisos.append(QStringLiteral("ATENÇÃO\r\rValor de VENDA BRUTA da Redução Z do dia ") + data +
                             QStringLiteral(" do ECF número de série ") + serie + QStringLiteral(" (R$ ") +
                             ValorToTextoMilhar(2, z.leia<"VENDABRUTA">()) +
                             QStringLiteral(") DIVERGENTE do valor calculado pela soma dos CUPONS FISCAIS (") +
                             ValorToTextoMilhar(2, vendaBruta) + QStringLiteral(")!") + QStringLiteral("\r") +
                             QStringLiteral("O arquivo magnético será gerado com divergência! Por favor, verifique esta "
                                            "diferença e execute novamente o processo de geração do arquivo magnético!"));
    }
    frmMain().ProcessandoFechar();
    for (const QString& k : a60D.ordem) {
        const Somas& s = a60D.somas[k];
        r60D_.append(QStringLiteral("60D") + k.left(42) + MilesimosLegal(13, s.quantidade) + CentavosLegal(16, s.valor) +
                     CentavosLegal(16, s.base) + TextoLegal(s.situacao, 4) + CentavosLegal(13, s.icms) + QString(19, u' '));
    }
    for (const QString& k : a60R.ordem) {
        const Somas& s = a60R.somas[k];
        r60R_.append(QStringLiteral("60R") + k.left(20) + MilesimosLegal(13, s.quantidade) + CentavosLegal(16, s.valor) +
                     CentavosLegal(16, s.base) + TextoLegal(s.situacao, 4) + QString(54, u' '));
    }
    for (const QString& k : ordem60A)
        r60A_.append(QStringLiteral("60A") + k + CentavosLegal(12, somas60A[k]) + QString(79, u' '));
    return true;
}

bool Gerador::registros50e54() {
    const QString ufEstacao = frmMain().UF.trimmed();
    QString erro;
    const FalhaFonte f = PercorraDocumentosDoPeriodo(
        d_.diaInicial, d_.diaFinal,
        [](const RegCupom& r) { return (Cupom_IsNFeCF(r) || Cupom_IsNFe(r)) && r.leia<"NUMERO_COO">() >= 1; },
        [&](const RegCupom& r, const QVector<RegCupomProduto>& itens) {
            if (!((Cupom_IsNFeCF(r) || Cupom_IsNFe(r)) && r.leia<"NUMERO_COO">() >= 1)) return true;
            QString documento, ie, uf;
            if (r.leia<"CLIENTE_COD">() >= 1) {
                RegCliente c;
                if (!ReturnCliente_ByIndex(c, r.leia<"CLIENTE_COD">())) {
                    if (!QFileInfo::exists(ArquivoClientes())) {
                        erro = MensagemFonteLegal({false, QFileInfo(ArquivoClientes()).fileName(), true}, NaoGerado);
                        return false;
                    }
                    erro = QStringLiteral("Erro ao abrir informações cadastrais do cliente da nota fiscal eletrônica! (BD ") +
                           QString::number(r.leia<"CLIENTE_COD">()) + QStringLiteral(")\r") + NaoGerado;
                    return false;
                }
                documento = c.leia<"CPF">().trimmed().isEmpty() ? c.leia<"CNPJ">() : c.leia<"CPF">();
                ie = c.leia<"IE">();
                uf = c.leia<"UF">().trimmed();
            } else {
                documento = r.leia<"CPFCNPJ">();
                ie = ValorToTextoLivre(r.leia<"IE">());
                uf = ufEstacao;
            }
            const int64_t numeroIE = DigitosComoNumero(ie);
            const QString ieTexto = numeroIE > 0 ? FormateInscricaoEstadual(uf, Valor::deInteiro(numeroIE))
                                                 : QStringLiteral("ISENTO");
            const QString doc14 = NumeroLegal(14, DigitosComoNumero(documento));
            const QString data = DataAAAAMMDD(DataToDiaSerial(r.leia<"DATA">()));
            const QString coo = NumeroLegal(6, r.leia<"NUMERO_COO">());
            const QString cabeca50 = QStringLiteral("50") + doc14 + TextoLegal(ieTexto, 14) + data + TextoLegal(uf, 2) +
                                     QStringLiteral("55") + TextoLegal(QStringLiteral("2"), 3) + coo;
            const QString cabeca54 = QStringLiteral("54") + doc14 + QStringLiteral("55") + TextoLegal(QStringLiteral("2"), 3) + coo;
            const QString cfop = QStringLiteral("5102");
            const QString situacao = r.leia<"CANCELADO">() ? QStringLiteral("S") : QStringLiteral("N");
            QStringList ordem;
            QHash<QString, std::array<Valor, 6>> somas;  // total, base, icms, isento, outras, aliquota
            for (const RegCupomProduto& p : itens) {
                if (p.leia<"CANCELADO">()) continue;
                const Valor total = p.leia<"TOTAL">(), aliq = p.leia<"ALIQUOTA_ICMS">();
                Valor base, icms, isento, aliqCampo;
                if (aliq > Valor() && aliq < Valor::deInteiro(900)) {
                    base = total;
                    aliqCampo = aliq;
                    icms = icmsDe(total, aliq);
                } else if (aliq >= Valor::deInteiro(900)) {
                    isento = total;
                }
                const Valor outras = total - base - isento;
                RegProduto prod;
                if (!produto(p.leia<"PRODUTO_COD">(), prod)) {
                    if (!QFileInfo::exists(CaminhoDados("PRODUTOS.DAT")))
                        erro = MensagemFonteLegal({false, QStringLiteral("PRODUTOS.DAT"), true}, NaoGerado);
                    else
                        erro = QStringLiteral("Erro ao abrir informações do produto vinculado a nota fiscal eletrônica! (BD ") +
                               QString::number(p.leia<"PRODUTO_COD">()) + QStringLiteral(")\r") + NaoGerado;
                    return false;
                }
                const QString chave = cfop + ValorToTexto(aliqCampo);
                if (!somas.contains(chave)) {
                    ordem.append(chave);
                    somas.insert(chave, {total, base, icms, isento, outras, aliqCampo});
                } else {
                    auto& s = somas[chave];
                    s[0] += total;
                    s[1] += base;
                    s[2] += icms;
                    s[3] += isento;
                    s[4] += outras;
                }
                Valor valorItem = total;
                const Valor da = p.leia<"DESCACRES_ITEM">();
                if (da < Valor()) valorItem = total - r.leia<"DESCACRES">();
                const Valor codigo = prod.leia<"TIPO">() == 1 ? ReturnCodigoBarrasProduto(prod) : prod.leia<"CODIGOBARRA">();
                produto75(QString::number(codigo.parteInteira()), p.leia<"PRODUTO_COD">());
                r54_.append(cabeca54 + cfop + NumeroLegal(3, ReturnCSTProduto(prod)) + NumeroLegal(3, p.leia<"NUMERO_ITEM">()) +
                            NumeroLegal(14, codigo.parteInteira()) + MilesimosLegal(11, p.leia<"QUANTIDADE">()) +
                            CentavosLegal(12, valorItem) + CentavosLegal(12, da < Valor() ? -da : Valor()) +
                            CentavosLegal(12, base) + NumeroLegal(12, 0) + NumeroLegal(12, 0) + situacaoAliquota(aliqCampo));
            }
            for (const QString& k : ordem) {
                const auto& s = somas[k];
                r50_.append(cabeca50 + cfop + QStringLiteral("P") + CentavosLegal(13, s[0]) + CentavosLegal(13, s[1]) +
                            CentavosLegal(13, s[2]) + CentavosLegal(13, s[3]) + CentavosLegal(13, s[4]) +
                            situacaoAliquota(s[5]) + situacao);
            }
            return true;
        });
    if (!f.ok) return falheFonte(f);
    if (!erro.isEmpty()) return falhe(erro);
    return true;
}

bool Gerador::registros61() {
    struct Dia {
        int32_t dia = 0, primeiro = 0, ultimo = 0;
        Valor valor, base, icms, isento, outras, aliquota;
        bool temItem = false;
    };
    QVector<Dia> dias;
    auto serieD = [](const RegCupom& r) {
        return !r.leia<"CANCELADO">() && (Cupom_IsSerieD(r) || r.leia<"NUMERO_SERIED">() > Valor());
    };
    const FalhaFonte f = PercorraDocumentosDoPeriodo(
        d_.diaInicial, d_.diaFinal, serieD, [&](const RegCupom& r, const QVector<RegCupomProduto>& itens) {
            if (!serieD(r)) return true;
            const int32_t dia = DataToDiaSerial(r.leia<"DATA">());
            const int32_t numero = int32_t(r.leia<"NUMERO_SERIED">().parteInteira());
            if (dias.isEmpty() || dias.last().dia != dia) {
                dias.append(Dia());
                dias.last().dia = dia;
            }
            Dia& g = dias.last();
            for (const RegCupomProduto& p : itens) {
                if (p.leia<"CANCELADO">()) continue;
                const Valor total = p.leia<"TOTAL">(), aliq = p.leia<"ALIQUOTA_ICMS">();
                Valor base, icms, isento, aliqCampo;
                if (aliq > Valor() && aliq < Valor::deInteiro(900)) {
                    base = total;
                    aliqCampo = aliq;
                    icms = icmsDe(total, aliq);
                } else if (aliq >= Valor::deInteiro(900)) {
                    isento = total;
                }
                if (!g.temItem) g.aliquota = aliqCampo;
                g.temItem = true;
                g.valor += total;
                g.base += base;
                g.icms += icms;
                g.isento += isento;
                g.outras += total - base - isento;
                // The day's first and last numbers are its least and greatest, whatever the index order.
                if (numero > 0) {
                    if (g.primeiro == 0 || numero < g.primeiro) g.primeiro = numero;
                    if (numero > g.ultimo) g.ultimo = numero;
                }
            }
            return true;
        });
    if (!f.ok) return falheFonte(f);
    for (const Dia& g : dias) {
        if (g.primeiro <= 0) continue;
        r61_.append(QStringLiteral("61") + QString(28, u' ') + DataAAAAMMDD(g.dia) + QStringLiteral("02") +
                    TextoLegal(QStringLiteral("D"), 3) + QStringLiteral("  ") + NumeroLegal(6, g.primeiro) +
                    NumeroLegal(6, g.ultimo) + CentavosLegal(13, g.valor) + CentavosLegal(13, g.base) +
                    CentavosLegal(12, g.icms) + CentavosLegal(13, g.isento) + CentavosLegal(13, g.outras) +
                    situacaoAliquota(g.aliquota) + QStringLiteral(" "));
    }
    return true;
}

bool Gerador::registros75() {
    const QString periodo = DataAAAAMMDD(d_.diaInicial) + DataAAAAMMDD(d_.diaFinal);
    for (const Produto75& e : lista75_) {
        RegProduto p;
        if (!produto(e.chave, p))
            return falheProduto(QStringLiteral("Erro ao ler informações cadastrais do produto BD ") + QString::number(e.chave) +
                                QStringLiteral(" do registro 75!\r") + NaoGerado);
        const Valor aliq = p.leia<"ALIQUOTAICMS">();
        const bool aliqValida = aliq > Valor() && aliq <= Valor::deInteiro(100);
        r75_.append(QStringLiteral("75") + periodo + NumeroLegal(14, e.codigo.toLongLong()) + QString(8, u' ') +
                    TextoLegal(p.leia<"FIGURACAO">().trimmed(), 53) +
                    TextoLegal(UpperCaseSemAcentos(ReturnSiglaUnidade(p.leia<"UNIDADE">())), 6) + QStringLiteral("00000") +
                    NumeroLegal(4, aliqValida ? aliq.bruto() / 100 : 0) + QStringLiteral("00000") + NumeroLegal(13, 0));
    }
    std::stable_sort(r75_.begin(), r75_.end(), [](const QString& a, const QString& b) { return QStringView(a).mid(18, 14) < QStringView(b).mid(18, 14); });
    return true;
}

bool Gerador::execute() {
    r_.registros.clear();
    r_.erro.clear();
    r_.avisos.clear();
    const FalhaFonte cupons = ConfiraArquivosCupons(false);
    if (!cupons.ok) return falheFonte(cupons);
    if (!registros60() || !registros50e54() || !registros75() || !registros61()) {
        frmMain().ProcessandoFechar();
        return false;
    }
    QStringList& a = r_.registros;
    a.append(Registro10Sintegra(d_));
    a.append(Registro11Sintegra(d_));
    a += r50_;
    a += r54_;
    std::stable_sort(r60M_.begin(), r60M_.end(), [](const QString& x, const QString& y) { return QStringView(x).mid(3, 28) < QStringView(y).mid(3, 28); });
    int contagem60 = 0;
    for (const QString& m : r60M_) {
        const QString chave = m.mid(3, 28);
        a.append(m);
        ++contagem60;
        const QStringList* grupos[] = {&r60A_, d_.com60D ? &r60D_ : nullptr, d_.com60I ? &r60I_ : nullptr};
        for (const QStringList* g : grupos) {
            if (!g) continue;
            for (const QString& l : *g)
                if (l.mid(3, 28) == chave) {
                    a.append(l);
                    ++contagem60;
                }
        }
    }
    if (d_.com60R) {
        std::stable_sort(r60R_.begin(), r60R_.end(), [](const QString& x, const QString& y) { return QStringView(x).mid(3, 20) < QStringView(y).mid(3, 20); });
        a += r60R_;
        contagem60 += int(r60R_.size());
    }
    a += r61_;
    a += r75_;
    int contagem88 = 0;
    if (a.size() == 2) {
        a.append(Registro88Sintegra(d_));
        contagem88 = 1;
    }
    QString pares;
    auto par = [&](const char* tipo, qsizetype n) { pares += QLatin1String(tipo) + NumeroLegal(8, n); };
    if (!r50_.isEmpty()) par("50", r50_.size());
    if (!r54_.isEmpty()) par("54", r54_.size());
    par("60", contagem60);
    if (!r61_.isEmpty()) par("61", r61_.size());
    if (!r75_.isEmpty()) par("75", r75_.size());
    if (contagem88) par("88", contagem88);
    par("99", a.size() + 1);
    a.append(Registro90Sintegra(d_, pares));
    for (const QString& l : a)
        if (l.size() != 126)
            return falhe(QStringLiteral("Registro tipo ") + l.left(3).trimmed() +
                         QStringLiteral(" com valor maior que o seu campo!\r") + NaoGerado);
    return true;
}

}  // namespace sintegra

bool GereRegistrosSintegra(const DadosSintegra& dados, ResultadoSintegra& resultado) {
    sintegra::Gerador g(dados, resultado);
    if (g.execute()) return true;
    resultado.registros.clear();
    return false;
}

bool GereArquivoSintegra(const DadosSintegra& dados, const QString& caminho, bool assinar, ResultadoSintegra& resultado) {
    return GereRegistrosSintegra(dados, resultado) && GraveArquivoSintegra(caminho, assinar, resultado);
}

bool GraveArquivoSintegra(const QString& caminho, bool assinar, ResultadoSintegra& resultado) {
    switch (GraveLinhasAssinadasEAD(caminho, resultado.registros, assinar)) {
    case FalhaArquivoAssinado::Nenhuma: return true;
    case FalhaArquivoAssinado::Gravacao:
        resultado.erro = QStringLiteral("ERRO EM DISCO AO SALVAR ARQUIVO EXPORTADO! VERIFIQUE SE O DISCO ESTÁ PRONTO E "
                                        "EXISTE ESPAÇO DISPONÍVEL E TENTE NOVAMENTE!");
        return false;
    case FalhaArquivoAssinado::Assinatura:
        resultado.erro = QStringLiteral("ERRO AO GERAR ASSINATURA DIGITAL DO ARQUIVO GERADO!");
        return false;
    }
    return false;
}

QString NomeArquivoSintegra(int32_t diaInicial, int32_t diaFinal) {
    return QStringLiteral("ARQUIVO MAGNETICO ") + DataDDMMAAAA(diaInicial) + QStringLiteral(" A ") + DataDDMMAAAA(diaFinal) +
           QStringLiteral(".TXT");
}

QString NomeArquivoMenuFiscal(const QString& numeroLaudo) {
    return numeroLaudo.trimmed() + ReturnDataAtual().remove(u'/') + ReturnHoraAtual().remove(u':') + QStringLiteral(".TXT");
}

DadosSintegra DadosSintegraDaEmpresa() {
    const EstadoMain& e = frmMain();
    const ConfiguracaoDFe& c = configDFe();
    DadosSintegra d;
    d.cnpj = e.CNPJ;
    d.ie = e.InscricaoEstadual;
    d.nome = e.RazaoSocial;
    d.logradouro = e.Logradouro;
    d.numero = c.EmitenteNumero;
    d.complemento = c.EmitenteComplemento;
    d.bairro = e.Bairro;
    d.municipio = e.Cidade;
    d.uf = e.UF;
    d.cep = c.EmitenteCEP;
    d.telefone = c.EmitenteTelefone;
    return d;
}
